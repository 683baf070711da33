#include "callerid/engine/LguOpenApi.h"

namespace qb::callerid {

namespace {

// Stands in while no client of the service is registered.
class LguOpenApiMissing final : public TLguOpenApi {
  public:
    bool Login(const QString&, const QString&, int) override {
        // The result goes out before Login returns, so a handler must be set before the call to
        // hear it.
        if (OnLoginResult) OnLoginResult(kLguMissingLoginResult);
        return false;
    }
    void Logout() override {}
    void Dial(const QString&, const QString&, int) override {}
    void Reject() override {}
    void Hold() override {}
    void ReleaseHold() override {}
    void StartRecording() override {}
    void StopRecording() override {}
    void PickUp(const QString&) override {}
    void Forward(const QString&, const QString&, const QString&, const QString&, int, int) override {}
};

} // namespace

std::unique_ptr<TLguOpenApi> NewLguOpenApi() {
    if (auto made = qb::components::createAs<TLguOpenApi>(kLguOpenApiClass)) return made;
    return std::make_unique<LguOpenApiMissing>();
}

std::optional<QString> LguEventValue(const QString& text, const QString& key, const QStringList& excluding) {
    for (const QString& item : text.split(QLatin1Char('|'))) {
        // The key may stand anywhere in the item, and the value runs to the item's end: "MSG:" in
        // "STATUS:0|MSG:abc" gives "abc". An item holding an excluded text is passed over and the
        // search goes on.
        const qsizetype at = item.indexOf(key);
        if (at < 0) continue;
        bool excluded = false;
        for (const QString& other : excluding)
            excluded = excluded || item.contains(other);
        if (!excluded) return item.mid(at + key.size());
    }
    return std::nullopt;
}

} // namespace qb::callerid
