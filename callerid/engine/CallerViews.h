#pragma once
// What the caller-ID engine hands to the windows around it: the hooks the
// caller bar fills, the large pop-up, the auto-close confirmation, the caller
// bar's button, and the windows and services that the engine's commands open.
// Each is filled by the program that binds the engine; an empty one leaves its
// alert off and its command disabled.

#include "core/main/xModuleHooks.h"

#include <QString>

#include <functional>

class QPlainTextEdit;

namespace qb::callerid {

struct TCallerData;

// Hooks (filled by the caller bar).
using TLookupEvent = std::function<void(const QString& Number, const QString& AddNo, TCallerData& Data)>;
using TNewFromCallEvent = std::function<bool(const QString& Phone, const QString& Line, const QString& CidKey)>;
using TOpenFrontEvent = std::function<bool(const QString& GuestNo, const QString& Name, const QString& Phone)>;
using TRecordExistsEvent = std::function<bool(const QString& Number, const QString& Kind)>;
using TMemoEvent = std::function<void(QPlainTextEdit* Memo, const QString& Number, const QString& Kind)>;

// The caller a pop-up or confirmation shows, with the hooks it may call.
struct TCallerPopupArgs {
    bool MemoAtTop = false; // MEMGO: memo typing starts on the first line
    QString Phone;          // the shown number
    QString Address;
    QString OwnerNo;
    QString OwnerKind;
    QString Line;
    QString CidKey;
    QString Text;   // the auto-close box's text
    QString Number; // the pop-up's number line: "발신자표시제한" or laid out
    QString Info;
    TOpenRecordEvent OnOpenRecord;
    TMemoEvent OnLoadMemo;
    TMemoEvent OnSaveMemo;
    TNewFromCallEvent OnNewRecord;
};

// The large pop-up (FormZNCallerBig).
class TCallerBigView {
  public:
    virtual ~TCallerBigView() = default;
    virtual void ShowCaller(const TCallerPopupArgs& args) = 0;
};

// The auto-close confirmation (FormZNCallerYN): closes the work windows and
// opens the caller's record when the user agrees.
class TCallerAutoCloseView {
  public:
    virtual ~TCallerAutoCloseView() = default;
    virtual void Confirm(const TCallerPopupArgs& args) = 0;
};

// The caller bar's button.
class TCallerBarButton {
  public:
    virtual ~TCallerBarButton() = default;
    virtual void SetCaption(const QString& caption) = 0;
};

// The windows and services the engine's commands open. Each is called with
// the engine's timer paused; an empty one disables its button or menu item.
struct TCallerServices {
    std::function<void(QPlainTextEdit* Box)> TerminalTest; // sends the terminal's test, reports in Box
    std::function<void()> History;              // the call history browser
    std::function<void()> CallVolume;           // the call volume count
    std::function<void()> BulkDelete;           // bulk delete of the recent calls (the grid reloads after)
    std::function<void(const QString& Number)> Dial;
};

} // namespace qb::callerid
