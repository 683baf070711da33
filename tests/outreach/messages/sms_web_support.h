#pragma once
// Text-message gateways over the web: the scripted web server as the
// service, the raw form bodies it received, and replies in code page 949.
#include "sms_support.h"

#include "common/fake_http_server.h"
#include "platform/text/cp949.h"

#include <QImage>

#include <string>
#include <vector>

// A text as the services write it: code page 949 bytes.
inline std::string cp949Bytes(const char* utf8) {
    return qb::cp949::encode(QString::fromUtf8(utf8)).toStdString();
}

// The raw value of a pair in a form body; "" when it is not there.
inline std::string pairValue(const std::string& body, const std::string& name) {
    const std::string key = name + "=";
    for (size_t at = 0; at <= body.size();) {
        const size_t end = std::min(body.find('&', at), body.size());
        if (body.compare(at, key.size(), key) == 0)
            return body.substr(at + key.size(), end - at - key.size());
        at = end + 1;
    }
    return "";
}

// The numbers of a group post: its sRecv split at "|".
inline QStringList receiversOf(const std::string& body) {
    return QString::fromStdString(pairValue(body, "sRecv")).split('|', Qt::SkipEmptyParts);
}

struct WebFixture : SmsFixture {
    qbtest::FakeHttpServer web;

    // The bodies received at a path, in order.
    std::vector<std::string> bodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const qbtest::RecordedRequest& r : web.requests(path))
            out.push_back(r.body);
        return out;
    }
    // A gateway window shown (its start-up has logged in and read the
    // balance) with a sender, a receiver and "안녕 하세요"; the requests and
    // messages of the start-up forgotten.
    template <typename Window> std::unique_ptr<Window> openWindow() {
        auto w = std::make_unique<Window>();
        w->show();
        w->xEditFrom->SetText("031-123-4567");
        w->xEditTo->SetText("010-1234-5678");
        w->SetMessageText("안녕 하세요");
        messages.clear();
        web.clearRequests();
        return w;
    }
    // A small JPEG picture at `name` under the program folder (folders made).
    QString picture(const QString& name) {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(file, "JPG"));
        return file;
    }
};
