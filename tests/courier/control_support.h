#pragma once
// The waybill control under test: its settings folder at a fake EDI service,
// layouts that record what they are given, the clock fixed and every message
// scripted.
#include "courier/tarvo_support.h"

#include "core/kit/xMessage.h"
#include "courier/control/FormTarvo.h"
#include "courier/control/Waybiller.h"
#include "platform/seams/clock.h"

#include <QApplication>

#include <memory>
#include <optional>

// What the layouts were given.
struct LayoutLog {
    struct Printed {
        QString type;
        qb::courier::WaybillPrint waybill;
    };
    QList<Printed> printed;
    int ended = 0;
    QStringList known = {"LaserC", "LabelTECB", "LabelTECSV4B", "LabelTSC"};
    bool raise = false; // a layout that raises instead of reporting its failure
};

class RecordingLayouts : public qb::courier::WaybillLayouts {
  public:
    explicit RecordingLayouts(std::shared_ptr<LayoutLog> log) : m_log(std::move(log)) {}
    bool print(const QString& printType, const qb::courier::WaybillPrint& waybill) override {
        if (!m_log->known.contains(printType)) return false;
        if (m_log->raise) throw std::runtime_error("printer on fire");
        m_log->printed.append({printType, waybill});
        return true;
    }
    void endDocument() override { ++m_log->ended; }

  private:
    std::shared_ptr<LayoutLog> m_log;
};

struct ControlFixture : TarvoFolder {
    qb::kit::MessageScript messages;
    std::shared_ptr<LayoutLog> layouts = std::make_shared<LayoutLog>();

    ControlFixture() {
        qb::courier::Waybiller::setSettingsFolder(folder());
        qb::courier::setWaybillLayoutsMaker(
            [log = layouts] { return std::make_unique<RecordingLayouts>(log); });
        qb::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 20, 30)));
    }
    ~ControlFixture() {
        qb::courier::Waybiller::setSettingsFolder({});
        qb::courier::setWaybillLayoutsMaker({});
        qb::courier::setWaybillControlMaker({});
        qb::Clock::reset();
    }
};

// A parcel with every field filled that passes every check for the test
// account; `change` alters it first.
inline qb::courier::WaybillRecord sampleParcel() {
    using F = qb::courier::WaybillRecord::Field;
    qb::courier::WaybillRecord r;
    r[F::AcceptDate] = "2026-12-12";
    r[F::LabelNote] = QStringLiteral("취급주의");
    r[F::FreightKind] = QStringLiteral("신용");
    r[F::Fare] = "5,000";
    r[F::AirFreightKind] = "";
    r[F::SeaArea] = QStringLiteral("제주");
    r[F::SurchargeLabel] = QStringLiteral("도서운임");
    r[F::Surcharge] = "1,500";
    r[F::GoodsCategory] = QStringLiteral("농산물");
    r[F::ReceiverName] = QStringLiteral("김수하");
    r[F::ReceiverPhone] = "010-1234-5678";
    r[F::ReceiverMobile] = "02-123-4567";
    r[F::ReceiverAddr1] = QStringLiteral("서울 중구 세종대로");
    r[F::ReceiverAddr2] = QStringLiteral("1번지 101호");
    r[F::SenderName] = QStringLiteral("해솔담");
    r[F::SenderPhone] = "061-123-4567";
    r[F::SenderMobile] = "010-9876-5432";
    r[F::SenderAddr1] = QStringLiteral("전남 해남군 해남읍");
    r[F::SenderAddr2] = QStringLiteral("해솔길 1");
    r[F::MarkNo] = "";
    r[F::BoxLabel] = "3-1";
    r[F::OrderRef] = "REF-77";
    r[F::PickupName] = QStringLiteral("김기사");
    r[F::PickupPhone] = "010-9999-8888";
    r[F::GoodsName] = QStringLiteral("절임배추(2)");
    r[F::Note] = QStringLiteral("문 앞");
    r[F::DeliveryDate] = "2026-12-13";
    r[F::BranchCode] = "562";
    r[F::BranchName] = QStringLiteral("해남지점");
    r[F::SortCode] = "A12B34";
    return r;
}

inline QString sampleText(const std::function<void(qb::courier::WaybillRecord&)>& change = {}) {
    qb::courier::WaybillRecord r = sampleParcel();
    if (change) change(r);
    return r.text();
}

// PrintStart with the run's usual settings; the arguments are copies, as the
// bridge passes its own variables.
struct PrintArgs {
    QString strPrtGb = "NH", strPrtNm = "TDP-244", strEdiComCd = kUser, strUserId = kUser, strPwd = kPassword;
    qint16 iCnt = 1;
    float pTop = 1.5f, pLeft = -0.5f;
    QString pData, printType = "LabelTSC", printName = "TSC TDP-244";

    QString run(qb::courier::WaybillControl& control) {
        return control.PrintStart(strPrtGb, strPrtNm, strEdiComCd, strUserId, strPwd, iCnt, pTop, pLeft,
                                  pData, printType, printName);
    }
};

// The failure message of PrintStart for that parcel (nothing: a record that
// could not be read).
inline QString printStartFailure(int code, const QString& description, const QString& text,
                                 const std::optional<qb::courier::WaybillRecord>& parcel = sampleParcel()) {
    return qb::courier::Waybiller::refusalText({code, description}, text, parcel ? &*parcel : nullptr);
}
