#pragma once
// The LG U+ internet-phone service (the company's open API), as an interface
// of ours, one object per line: login, logout, dialling and the call
// controls; its events arrive as texts of "KEY:value" items separated by
// "|". Made through the component layer by its class name; this build
// registers no entry, so the program implementation stands in: every login
// fails and reports so. A real client registers its entry in the program
// block.

#include "platform/seams/components.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace qb::callerid {

inline const QString kLguOpenApiClass = QStringLiteral("LGUBaseOpenApi.LGUBaseOpenApiCtrl");
inline const QString kLguOpenApiLibrary = QStringLiteral("LGUBaseOpenApi.ocx");

class TLguOpenApi : public qb::components::Component {
  public:
    // True when the login was taken; its outcome also arrives as OnLoginResult.
    virtual bool Login(const QString& number, const QString& password, int zero) = 0;
    virtual void Logout() = 0;
    virtual void Dial(const QString& number, const QString& empty, int zero) = 0;
    virtual void Reject() = 0;
    virtual void Hold() = 0;
    virtual void ReleaseHold() = 0;
    virtual void StartRecording() = 0;
    virtual void StopRecording() = 0;
    // The extension of the line to take the call from, empty for any line.
    virtual void PickUp(const QString& extension) = 0;
    // mode "1" set, "0" cancel; type "0" unconditional, "1" no answer,
    // "2" busy, "3" ring both; start "YYYYMMDDHH".
    virtual void Forward(const QString& mode, const QString& type, const QString& target, const QString& start,
                         int zero1, int zero2) = 0;

    std::function<void(const QString& text)> OnLoginResult;
    std::function<void(const QString& text)> OnRing;
    std::function<void(const QString& text)> OnChannelList;
    std::function<void(const QString& text)> OnChannelOut;
};

// What the program implementation reports on every login.
inline const QString kLguMissingLoginResult = QStringLiteral("STATUS:0|MSG:LG U+ OpenAPI 없음");

std::unique_ptr<TLguOpenApi> NewLguOpenApi();

// The value of the first item of an event text that holds `key` ("ISDIAL:")
// and none of `excluding`: what follows the key; nothing when no item has it.
std::optional<QString> LguEventValue(const QString& text, const QString& key, const QStringList& excluding = {});

} // namespace qb::callerid
