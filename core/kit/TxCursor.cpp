// The default save of a cursor and the suspension of the grids over it.
#include "core/kit/TxCursor.h"

#include "core/module/xModule.h"

namespace qb::kit {

void TxCursor::writeRecord(bool append, const std::function<void()>& write) {
    if (append) appendBlank();
    lock();
    try {
        write();
    } catch (...) {
        // The record must not stay locked for the other users.
        unlock();
        throw;
    }
    unlock();
    commit();
}

QString TxCursor::shownField(const QString& name) const {
    const QString value = field(name);
    // Blanks as wide as the field, so that a print's columns stay in place.
    if (isPhoneField(name) && xPhoneValue(value).isEmpty()) return QString(value.size(), QLatin1Char(' '));
    return value;
}

void TxCursor::enableControls() {
    const std::shared_ptr<Controls> c = m_controls;
    if (c->disabled == 0 || --c->disabled > 0) return;
    // A grid may go away while another one refreshes: call only those still there.
    QList<int> ids;
    for (const auto& l : c->listeners)
        ids.append(l.first);
    for (int id : ids) {
        for (const auto& l : c->listeners) {
            if (l.first != id) continue;
            const auto call = l.second;
            call();
            break;
        }
    }
}

ControlsListener::ControlsListener(TxCursor& cursor, std::function<void()> resumed)
    : m_controls(cursor.controls()) {
    const auto c = cursor.controls();
    m_id = ++c->nextId;
    c->listeners.append({m_id, std::move(resumed)});
}

ControlsListener::~ControlsListener() {
    if (const auto c = m_controls.lock())
        c->listeners.removeIf([id = m_id](const auto& l) { return l.first == id; });
}

} // namespace qb::kit
