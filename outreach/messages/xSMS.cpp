// The text-message dispatcher.
#include "outreach/messages/xSMS.h"

#include "core/kit/TxCursor.h"
#include "core/kit/WindowRegistry.h"
#include "core/kit/xProgressTerm.h"
#include "core/kit/xEdit.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"
#include "outreach/messages/TFormZNSmsCall.h"
#include "platform/ini/inifile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qb::outreach {

namespace {

IniFile smsUserIni() {
    return IniFile(xProgramLogFile(QStringLiteral("ZNUSER.INI")));
}

} // namespace

QString xSMSGateway() {
    // Tested before the INI file is read, so a PC without the folder gets "0" and not the default
    // "5".
    if (!QFileInfo(xProgramLogDir()).isDir()) return QStringLiteral("0");
    return smsUserIni().readString(QStringLiteral("SMS"), QStringLiteral("SMS"), QStringLiteral("5"));
}

QString xSMSDefaultSender() {
    const IniFile ini = smsUserIni();
    // Only an upper-case "Y" turns the default sender on; a missing entry reads as "N". With "Y"
    // but no UserTele entry the result is "0", not an empty text.
    if (ini.readString(QStringLiteral("SMS"), QStringLiteral("OKTele"), QStringLiteral("N")) !=
        QLatin1String("Y"))
        return QString();
    return ini.readString(QStringLiteral("SMS"), QStringLiteral("UserTele"), QStringLiteral("0"));
}

TFormZNSmsCall* xSmsWindow(const QString& code) {
    const TSmsGatewayTraits* traits = xSmsTraitsOfCode(code);
    if (!traits) return nullptr;
    // The registry name is the class name without its leading T: "TFormZNSmsMunjane" is looked up
    // as "FormZNSmsMunjane".
    return kit::WindowRegistry::instance().find<TFormZNSmsCall>(traits->ClassName.mid(1));
}

// Code "2" is not asked for, since it shares the Surem window with "1".
bool xSmsWindowsReady() {
    // A gateway window the run makes at its first use counts: asking makes none.
    for (const char* code : {"1", "3", "4", "5"}) {
        const TSmsGatewayTraits* traits = xSmsTraitsOfCode(QLatin1String(code));
        if (traits && kit::WindowRegistry::instance().has(traits->ClassName.mid(1))) return true;
    }
    return false;
}

// Call it once for each entry, straight after appending it: a second call would find the entry's
// own number and mark it. Numbers are compared as text, so they must all be in one format. The
// first holder of a number stays unmarked; three entries with one number give a DupCount of 2.
void MarkDuplicate(TxSMS& request, QSet<QString>& numbers) {
    if (request.Receivers.isEmpty()) return;
    TSmsReceiver& newest = request.Receivers.last();
    if (numbers.contains(newest.Mobile)) {
        newest.Mark = QStringLiteral("*");
        ++request.DupCount;
    } else {
        numbers.insert(newest.Mobile);
    }
}

// The counts and receivers are cleared before the table is looked at, so a request without a table
// ends up with an empty group and not with that of an earlier build.
QStringList BuildGroupList(TxSMS& request, const std::function<void(const QString&)>& note) {
    request.Count = 0;
    request.DupCount = 0;
    request.SkipCount = 0;
    request.Receivers.clear();
    QStringList lines;
    kit::TxCursor* table = request.Table;
    if (!table) return lines;

    const qint64 selected = table->count();
    TFormProgressTerm progress;
    progress.SetTitle(QStringLiteral("단체발송 주소록 생성중입니다."));
    progress.SetMax(int(selected > 0 ? selected : table->recCount()));
    progress.show();

    QSet<QString> numbers;
    bool full = false;
    {
        // The guard lives only in this block: it is released before the progress window closes and
        // the note is shown.
        kit::ControlsDisabled still(*table);
        table->goTop();
        while (!table->eof()) {
            progress.Step();
            // Tested before the row is read, so the row at hand is not added when the user stops.
            if (progress.Cancelled) break;
            QString mobile = xPhoneFormat(xDigits(table->shownField(request.Mobile)));
            // The second number replaces the first only where the request names a field for it and
            // the first field's trimmed text is under 10 characters, separators included.
            if (!request.Mobile2Field.isEmpty() && xTrim(table->shownField(request.Mobile)).size() < 10)
                mobile = xPhoneFormat(xDigits(table->shownField(request.Mobile2Field)));
            // Only "0" bars a row: a blank flag lets it through, and so does a request that names
            // no flag field.
            const bool allowed = request.SmsFlagField.isEmpty() ||
                                 xTrim(table->field(request.SmsFlagField)) != QLatin1String("0");
            if (mobile.size() >= 10 && mobile.startsWith(QLatin1String("01")) && allowed) {
                // Tested only for a usable row and before it is counted: exactly 69,999 usable
                // rows end without the note, and the 70,000th sets it off.
                if (request.Count == kSmsCapacity) {
                    full = true;
                    break;
                }
                ++request.Count;
                // Texts as the table gives them, without the blanks that fill the field.
                TSmsReceiver e;
                if (!request.KeyField.isEmpty()) e.Key = xTrimRight(table->field(request.KeyField));
                e.Mobile = mobile;
                e.Name = xTrimRight(table->field(request.Name));
                e.Mark = QStringLiteral(" ");
                request.Receivers.append(std::move(e));
                // Must follow the append, because it looks at the last receiver, and come before
                // the list line, which shows the mark it may set.
                MarkDuplicate(request, numbers);
                const TSmsReceiver& added = request.Receivers.last();
                lines << TFormZNSmsCall::ListLine(added.Mark, request.Count, added.Mobile, added.Name);
            }
            table->skip(1);
        }
    }
    progress.close();
    if (full && note) note(QStringLiteral("최대 69,999개의 자료로 한정됩니다."));
    return lines;
}

// Also marks the group as loaded when the build was stopped or gave no entries.
void FillGroupList(TxSMS& request, TFormZNSmsCall& window) {
    const QStringList lines =
        BuildGroupList(request, [&window](const QString& text) { window.ShowNote(text); });
    window.SetGroup(request, lines);
    window.GroupLoaded = true;
}

void FillSmsWindow(TFormZNSmsCall& window, TxSMS& request, const QString& defaultSender,
                   const QString& code) {
    const TSmsGatewayTraits& traits = window.Traits();
    const bool automatic = request.AutoSend != 0;
    // An automatic request is quiet from its fill to the end of its send.
    if (automatic) window.BeginAutomatic();
    // Cleared before the mode is looked at, so a mode other than "N", "P" or "A" leaves the window
    // without receivers.
    window.ClearReceivers();
    // An empty message keeps what the window holds (what the user typed).
    if (!request.Message.isEmpty()) window.SetMessageText(request.Message);
    window.xEditFrom->SetText(xIsBlank(request.Sender) ? defaultSender : request.Sender);
    if (request.Mode == QLatin1String("N")) {
        window.xEditTo->SetText(QString());
    } else if (request.Mode == QLatin1String("P")) {
        window.SetSingle(TFormZNSmsCall::ListLine(QStringLiteral(" "), 1, request.Mobile, request.Name),
                         xTrim(request.Mobile));
    } else if (request.Mode == QLatin1String("A")) {
        FillGroupList(request, window);
    }
    // Codes "1" and "2" open the same window, so the code has to be stored before the automatic
    // send below.
    if (traits.Gateway == TSmsGateway::Surem) window.GatewayCode = code;
    // A FillWidth of 0 keeps the width the window has.
    if (traits.FillWidth > 0) window.resize(traits.FillWidth, window.height());
    window.show();
    window.raise();
    window.activateWindow();
    // Only an automatic request gets an outcome here; for the others these result fields stay as
    // the caller set them.
    if (automatic) {
        const TSmsOutcome outcome = window.AutoSendNow();
        request.Result = outcome.Result();
        request.SentCount = outcome.Sent;
        request.FailedCount = outcome.Failed;
        request.UnknownCount = outcome.Unknown;
    }
    // Pending events run here, so their handlers may act before the caller gets the request back.
    if (traits.LetPaintAfterFill) QCoreApplication::processEvents();
}

bool SmsDispatcher::Ready() const {
    return xSmsWindowsReady();
}

// The wait cursor lasts until the fill, and an automatic send with it, is over. Without a window
// for the gateway the request comes back untouched.
void SmsDispatcher::Send(TxSMS& request) {
    kit::WaitCursor wait;
    const QString sender = xSMSDefaultSender();
    const QString code = xSMSGateway();
    if (TFormZNSmsCall* window = xSmsWindow(code)) FillSmsWindow(*window, request, sender, code);
}

void SmsDispatcher::Show() {
    if (TFormZNSmsCall* window = xSmsWindow(xSMSGateway())) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

} // namespace qb::outreach
