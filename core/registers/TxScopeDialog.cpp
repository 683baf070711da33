/*
 * Builds a condition dialog from row descriptions and turns what the user enters into a filter
 * text for the engine. setRows creates the controls and must be called before the dialog is shown;
 * it keeps them in parallel lists, where index i means row i and a control the row does not have
 * is null. FormShow fills the controls from the INI section, and FormClose writes them back and
 * sets Filter by way of Conditions and xScopeFilter.
 */
#include "core/registers/TxScopeDialog.h"

#include "core/kit/xEdit.h"
#include "core/module/xModule.h"
#include "core/module/xModuleQuery.h"
#include "core/codes/xTable.h"
#include "platform/fs/paths.h"
#include "platform/ini/inifile.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Also the default for an upper value the INI file does not hold, which then comes up as an empty
// box.
const QString kUnset = QStringLiteral("_");

QString field(const TScopeRow& row) {
    // A row without a field list is tested on the field named by its key. With several fields,
    // only Contains looks beyond the first.
    return row.fields.value(0, row.key);
}

// A stored value as a box shows it: "_" is no value.
QString txScopeDialogShown(const QString& stored) {
    return stored == kUnset ? QString() : stored;
}

// A masked box that holds only its separators is stored as empty, so that the
// INI file's trimming cannot turn it into a shifted value.
QString storedText(const TxEdit* box) {
    const QString text = box->Text();
    for (QChar c : text)
        if (c.isLetterOrNumber()) return text;
    return box->IsMasked() ? QString() : text;
}

} // namespace

QString xScopeValue(const TScopeRow& row, const QString& typed) {
    // Without its quotes first, so that a number is aligned as it is compared.
    const QString text = xNoQuotes(typed);
    // With a length of 5, a typed 12 is filled on the left to five characters. The comparison is
    // one of texts, in which a bare "12" would come before "9"; filled to the same length they
    // keep the order of the numbers.
    if (row.alignRight) return xPadLeft(xTrim(text), row.length);
    if (row.trimmed) return xTrim(text);
    return text;
}

QString xScopeCondition(const TScopeRow& row, const TScopeCondition& c) {
    using Kind = TScopeRow::Kind;
    const QString f = field(row);
    switch (row.kind) {
    case Kind::Range:
        // Both bounds are included. One arg call fills all places in a single pass; with chained
        // calls a "%2" typed by the user would itself be taken for a place.
        return QStringLiteral("( %1 >= %2 ) .and. ( %1 <= %3)")
            .arg(f, xQuoted(xScopeValue(row, c.from)), xQuoted(xScopeValue(row, c.to)));
    case Kind::Contains: {
        // The text stands left of "$", which asks whether it occurs in the field on the right.
        // Over fields A and B the result is "( ( text $ A ) .or. ( text $ B ) )"; the outer
        // brackets keep the alternatives together when xScopeFilter joins the rows with ".and.".
        const QString text = xQuoted(xScopeValue(row, c.from));
        const QStringList fields = row.fields.isEmpty() ? QStringList{row.key} : row.fields;
        if (fields.size() == 1) return QStringLiteral("( %1 $ %2 )").arg(text, fields.first());
        QStringList parts;
        for (const QString& name : fields)
            parts << QStringLiteral("( %1 $ %2 )").arg(text, name);
        return QStringLiteral("( ") + parts.join(QStringLiteral(" .or. ")) + QStringLiteral(" )");
    }
    case Kind::BeginsWith:
        return QStringLiteral("( %1 = %2 )").arg(f, xQuoted(xScopeValue(row, c.from)));
    case Kind::Exact: {
        // Padded with blanks to the field's width, the engine's "=" (the field
        // begins with the text) matches only the identical value: "VIP" no
        // longer finds "VIP2". A longer text matches nothing, as it should.
        QString text = xScopeValue(row, c.from);
        // With a width of 5, "VIP" gets two blanks and differs from a stored "VIP2" at the fourth
        // character.
        if (xLength(text) < row.width) text = xPadRight(text, row.width);
        return QStringLiteral("( %1 = %2 )").arg(f, xQuoted(text));
    }
    case Kind::Choice:
        // An index outside the list gives a default choice instead of failing. xScopeFilter leaves
        // out an empty condition, so a choice without one limits nothing even when its row is
        // ticked.
        return row.choices.value(c.choice).condition;
    }
    return QString();
}

QString xScopeFilter(const QList<TScopeRow>& rows, const QList<TScopeCondition>& conditions) {
    // Stays the whole result when no row is ticked: a filter that every record passes.
    QString filter = QStringLiteral(".T.");
    for (int i = 0; i < rows.size() && i < conditions.size(); ++i) {
        if (!conditions[i].ticked) continue;
        const QString condition = xScopeCondition(rows[i], conditions[i]);
        if (!condition.isEmpty()) filter += QStringLiteral(" .and. ") + condition;
    }
    // ".T. .and." goes: the filter begins with the first condition's " ( ".
    if (filter.size() > 3) filter.remove(0, 9);
    return filter;
}

// ---------------------------------------------------------------- the dialog

TxScopeDialog::TxScopeDialog(QWidget* parent) : TxForm(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

TxScopeDialog::~TxScopeDialog() {
    // The boxes are destroyed by the base class, after the lists of this class are gone. A focus
    // change at that moment would otherwise still reach the handler, which reads those lists.
    disconnect(m_focusWatch);
}

void TxScopeDialog::setRows(const QList<TScopeRow>& rows, const QString& iniName, const QString& section) {
    m_rows = rows;
    m_iniName = iniName;
    m_section = section;

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (int i = 0; i < rows.size(); ++i) {
        const TScopeRow& row = rows[i];
        auto* tick = new QCheckBox(row.caption, this);
        tick->setObjectName(QStringLiteral("CheckBox") + row.key);
        TickBoxes << tick;
        grid->addWidget(tick, i, 0);
        TxEdit* from = nullptr;
        TxEdit* to = nullptr;
        QButtonGroup* group = nullptr;
        const auto box = [&](const QString& name) {
            auto* e = new TxEdit(this);
            e->setObjectName(name);
            // The length limits only boxes without a mask, since a mask fixes how much can be
            // typed.
            if (!row.mask.isEmpty())
                e->SetTextFormat(row.mask);
            else if (row.length > 0)
                e->SetMaxLength(row.length);
            e->SetKeyEnter(true);
            if (row.hangul) e->SetImeMode(TxEdit::ImeMode::Hangul);
            // The code and the length are copied into the handler: row refers to the caller's
            // list, which may be gone when a key is pressed.
            if (!row.pickCode.isEmpty())
                e->OnKeyDown = [this, e, code = row.pickCode, length = row.length](int& key, Qt::KeyboardModifiers) {
                    // Enter opens the code list only in a blank box; with a text in it the key is
                    // left as it is. The key is cleared before the list opens, so it is used up
                    // even when the user picks nothing.
                    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !xIsBlank(e->Text())) return;
                    key = 0;
                    TxTable pick;
                    pick.Owner = this;
                    if (!pick.Execute(code)) return;
                    QString rest, first;
                    xSplitText(pick.Value, 0, length > 0 ? length : xLength(pick.Value), rest, first);
                    e->SetText(first);
                };
            // Without a mask the width is kept between 10 and 32 characters: a length of 4 gets
            // 10, one of 50 gets 32. A mask of 8 gets two more, 10.
            const int chars = row.mask.isEmpty() ? std::max(row.length, 10) : int(row.mask.size()) + 2;
            e->setMinimumWidth(std::min(chars, 32) * e->fontMetrics().averageCharWidth() + 12);
            return e;
        };
        if (row.kind == TScopeRow::Kind::Choice) {
            group = new QButtonGroup(this);
            auto* line = new QHBoxLayout;
            for (int k = 0; k < row.choices.size(); ++k) {
                auto* r = new QRadioButton(row.choices[k].caption, this);
                r->setObjectName(QStringLiteral("Radio%1_%2").arg(row.key).arg(k + 1));
                // The button's id is the index of its choice; reading, writing and Conditions all
                // rely on that.
                group->addButton(r, k);
                line->addWidget(r);
            }
            line->addStretch(1);
            grid->addLayout(line, i, 1, 1, 3);
        } else if (row.kind == TScopeRow::Kind::Range) {
            from = box(QStringLiteral("xEditF") + row.key);
            to = box(QStringLiteral("xEditT") + row.key);
            grid->addWidget(from, i, 1);
            grid->addWidget(new QLabel(QStringLiteral("~"), this), i, 2);
            grid->addWidget(to, i, 3);
        } else {
            from = box(QStringLiteral("xEditF") + row.key);
            grid->addWidget(from, i, 1, 1, 3);
        }
        FromBoxes << from;
        ToBoxes << to;
        ChoiceGroups << group;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    ButtonOK = newButton("ButtonOK", QStringLiteral("확인[F12]"));
    ButtonCancel = newButton("ButtonCancel", QStringLiteral("취소[Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addLayout(buttons);
    l->setSizeConstraint(QLayout::SetFixedSize);

    onClick(ButtonOK, [this] { done(ResultOK); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonOK);
    bindKey(Qt::Key_Escape, ButtonCancel);

    // The number ranges: trimmed while the user is in them, right-aligned once left.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (!m_rows[i].alignRight || !FromBoxes[i]) continue;
            const auto inPair = [&](QWidget* w) { return w && (w == FromBoxes[i] || w == ToBoxes[i]); };
            // The new widget is asked first, so going from one box of a pair to the other keeps
            // both trimmed. Both are aligned once the focus goes elsewhere, or nowhere when the
            // program loses it.
            if (inPair(now))
                alignPair(i, false);
            else if (inPair(old))
                alignPair(i, true);
        }
    });
}

void TxScopeDialog::alignPair(int row, bool align) {
    for (TxEdit* e : {FromBoxes[row], ToBoxes[row]}) {
        if (!e) continue;
        const QString text = align ? xScopeValue(m_rows[row], e->Text()) : xTrim(e->Text());
        if (text != e->Text()) e->SetText(text);
    }
}

QString TxScopeDialog::iniPath() const {
    // Made on each call, so that the folder exists before the file is read or written.
    qb::paths::makeDir(xProgramLogDir());
    return xProgramLogFile(m_iniName);
}

QList<TScopeCondition> TxScopeDialog::Conditions() const {
    QList<TScopeCondition> out;
    for (int i = 0; i < m_rows.size(); ++i) {
        TScopeCondition c;
        c.ticked = TickBoxes[i]->isChecked();
        if (FromBoxes[i]) c.from = FromBoxes[i]->Text();
        if (ToBoxes[i]) c.to = ToBoxes[i]->Text();
        // checkedId is -1 when no button is chosen; the first choice counts then.
        if (ChoiceGroups[i]) c.choice = std::max(0, ChoiceGroups[i]->checkedId());
        out << c;
    }
    return out;
}

void TxScopeDialog::readConditions() {
    const qb::IniFile ini(iniPath());
    for (int i = 0; i < m_rows.size(); ++i) {
        const TScopeRow& row = m_rows[i];
        TickBoxes[i]->setChecked(ini.readString(m_section, QStringLiteral("C") + row.key, QStringLiteral("N")) ==
                                 QLatin1String("Y"));
        const QString first = ini.readString(m_section, QStringLiteral("F") + row.key, row.defaultValue);
        if (ChoiceGroups[i]) {
            // Stands when the stored word matches no choice, for example on the first use.
            int choice = row.defaultChoice;
            for (int k = 0; k < row.choices.size(); ++k)
                if (row.choices[k].stored == first) choice = k;
            if (QAbstractButton* b = ChoiceGroups[i]->button(choice)) b->setChecked(true);
            continue;
        }
        const auto put = [&](TxEdit* e, const QString& stored) {
            const QString text = txScopeDialogShown(stored);
            // Aligned here because the focus handler treats only pairs the user has been in; an
            // untouched box must compare the same way.
            e->SetText(row.alignRight ? xScopeValue(row, text) : text);
        };
        put(FromBoxes[i], first);
        if (ToBoxes[i]) put(ToBoxes[i], ini.readString(m_section, QStringLiteral("T") + row.key, kUnset));
    }
}

void TxScopeDialog::writeConditions() {
    QList<qb::IniEntry> entries;
    for (int i = 0; i < m_rows.size(); ++i) {
        const TScopeRow& row = m_rows[i];
        entries << qb::IniEntry{QStringLiteral("C") + row.key,
                                TickBoxes[i]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")};
        if (ChoiceGroups[i]) {
            const int k = std::max(0, ChoiceGroups[i]->checkedId());
            entries << qb::IniEntry{QStringLiteral("F") + row.key, row.choices.value(k).stored};
            continue;
        }
        const auto value = [&](const TxEdit* e) {
            const QString text = storedText(e);
            // What trimming takes from an aligned number is put back by readConditions, which
            // aligns it again.
            return row.alignRight || row.trimmed ? xScopeValue(row, text) : text;
        };
        entries << qb::IniEntry{QStringLiteral("F") + row.key, value(FromBoxes[i])};
        if (ToBoxes[i]) entries << qb::IniEntry{QStringLiteral("T") + row.key, value(ToBoxes[i])};
    }
    qb::writeIniEntries(iniPath(), m_section, entries);
}

void TxScopeDialog::FormShow() {
    // No filter of an earlier showing remains while the dialog is open.
    Filter.clear();
    readConditions();
    if (!TickBoxes.isEmpty()) TickBoxes.first()->setFocus();
}

void TxScopeDialog::FormClose() {
    // The result is not asked here, so entries are kept after a cancel too, and a caller must
    // check what exec returned before it uses Filter.
    writeConditions();
    Filter = xScopeFilter(m_rows, Conditions());
}
