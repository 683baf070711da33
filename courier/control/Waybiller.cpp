/*
 * Registers parcels with the courier's service, prints their waybills and answers trace queries.
 * PrintStart carries one record through authorisation, a local check, the fare test, a waybill
 * number, the order save and the print, and leaves at the first step that refuses. The public
 * calls that reach the service catch what is raised below them, show it and answer with an empty
 * string, which callers take as failure. They share m_busy, which records whether this control
 * holds the wait cursor; showing a message gives that cursor up, so busy() is called again between
 * steps.
 */
#include "courier/control/Waybiller.h"

#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "platform/fs/paths.h"
#include "platform/seams/clock.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>

namespace qb::courier {
namespace {

using F = WaybillRecord::Field;

// Sizes are given in twips, 15 to the pixel.
constexpr int twips(int t) {
    return t / 15;
}

// One value for the whole process. It is looked up at each use, so a change also reaches controls
// that already exist; empty means the program's folder.
QString& folderOverride() {
    static QString folder;
    return folder;
}

// The PickFormSave mode that only checks the record and sends nothing.
const QString kReady = QStringLiteral("READY");

// The cursor goes back to normal however a method ends.
class NormalCursorAtExit {
  public:
    explicit NormalCursorAtExit(std::function<void()> reset) : m_reset(std::move(reset)) {}
    ~NormalCursorAtExit() { m_reset(); }

  private:
    std::function<void()> m_reset;
};

} // namespace

Waybiller::Waybiller(QWidget* parent) : QWidget(parent), m_layouts(makeWaybillLayouts()) {
    setObjectName(QStringLiteral("Waybiller"));
    setFixedSize(twips(1830), twips(975));
    // The caption goes over two lines, as a narrow button wraps it, in a font
    // small enough to keep each line whole.
    Command1 = new QPushButton(QStringLiteral("v2.7_OCX테스트\n(2012-07-26)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(240), twips(240), twips(1455), twips(615));
    QFont font = Command1->font();
    // Captures font by reference, so each pass of the loop below measures the size just set.
    const auto widest = [&] {
        int w = 0;
        for (const QString& line : Command1->text().split(QLatin1Char('\n')))
            w = std::max(w, QFontMetrics(font).horizontalAdvance(line));
        return w;
    };
    // The button is 1455 / 15 = 97 pixels wide and 12 are kept free, so the wider line must fit in
    // 85. The size drops by half a point until it does or is no longer above 6. A font set in
    // pixels reports a point size of -1 and is left as it is.
    while (font.pointSizeF() > 6 && widest() > Command1->width() - 12)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    Command1->setFont(font);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });
}

Waybiller::~Waybiller() {
    // The override cursor belongs to the application, not to this widget, and would outlive it if
    // it were not given back.
    normalCursor();
}

// ---- settings and texts ---------------------------------------------------------------

QString Waybiller::settingsFolder() {
    return folderOverride().isEmpty() ? paths::programDir() : folderOverride();
}

void Waybiller::setSettingsFolder(const QString& folder) {
    folderOverride() = folder;
}

QString Waybiller::serviceUrl() const {
    return TarvoIni(settingsFolder()).descriptionUrl();
}

// Built anew for each request with the timeout looked up then; the address comes from the caller,
// so that all steps for one parcel use the same one.
TarvoEdiService Waybiller::service(const QString& serviceUrl) const {
    return TarvoEdiService(serviceUrl, TarvoIni(settingsFolder()).timeout());
}

QString Waybiller::caption() {
    return QStringLiteral("타르보택배 운송장");
}

QString Waybiller::unknownLayoutText() {
    return QStringLiteral("프린터 모듈명이 잘못되었습니다,");
}

QString Waybiller::noNumberText() {
    return QStringLiteral("운송장번호 채번 실패!!");
}

QString Waybiller::negativeFareText() {
    return QStringLiteral("운임이 음수입니다. 운임을 확인하십시요.");
}

QString Waybiller::noTraceNumbersText() {
    return QStringLiteral("입력한 운송장번호를 확인하십시요");
}

// Fills the fields by name and joins them into the text form that PrintStart splits again, so the
// test takes the same way in as a real parcel.
QString Waybiller::testRecord() {
    WaybillRecord r;
    r[F::AcceptDate] = QStringLiteral("2012-07-26");
    r[F::LabelNote] = QStringLiteral("OCX 테스트");
    r[F::FreightKind] = QStringLiteral("신용");
    r[F::Fare] = QStringLiteral("2500");
    r[F::AirFreightKind] = QStringLiteral("항공선불");
    r[F::SurchargeLabel] = QStringLiteral("할증운임");
    r[F::Surcharge] = QStringLiteral("2,000");
    r[F::GoodsCategory] = QStringLiteral("농산물");
    r[F::ReceiverName] = QStringLiteral("김시험");
    r[F::ReceiverPhone] = QStringLiteral("010-1234-5678");
    r[F::ReceiverMobile] = QStringLiteral("02-123-4567");
    r[F::ReceiverAddr1] = QStringLiteral("서울특별시 중구 세종대로 1");
    r[F::ReceiverAddr2] = QStringLiteral("시험빌딩 101호");
    r[F::SenderName] = QStringLiteral("이보냄");
    r[F::SenderPhone] = QStringLiteral("061-123-4567");
    r[F::SenderMobile] = QStringLiteral("010-9876-5432");
    r[F::SenderAddr1] = QStringLiteral("전라남도 해남군 해남읍 시험로 2");
    r[F::SenderAddr2] = QStringLiteral("시험상회");
    r[F::MarkNo] = QStringLiteral("1");
    r[F::BoxLabel] = QStringLiteral("1");
    r[F::OrderRef] = QStringLiteral("TEST-0001");
    r[F::PickupName] = QStringLiteral("박집하");
    r[F::PickupPhone] = QStringLiteral("010-5555-6666");
    r[F::GoodsName] = QStringLiteral("시험용 상품");
    r[F::Note] = QStringLiteral("OCX 시험 발행");
    r[F::DeliveryDate] = QStringLiteral("2012-07-27");
    r[F::BranchCode] = QStringLiteral("562");
    r[F::BranchName] = QStringLiteral("시험지점");
    r[F::SortCode] = QStringLiteral("B562");
    return r.text();
}

// ---- cursor and messages ---------------------------------------------------------------

void Waybiller::busy() {
    // Qt stacks override cursors, so a second call must not push another: normalCursor() takes off
    // just one. Without a QApplication there is no cursor to set.
    if (m_busy || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_busy = true;
}

void Waybiller::normalCursor() {
    if (!m_busy) return;
    QApplication::restoreOverrideCursor();
    m_busy = false;
}

void Waybiller::message(const QString& text) {
    // The user should not face a message under a wait cursor. A caller that goes on working
    // afterwards has to call busy() again.
    normalCursor();
    xSystemMessage(text, caption());
}

void Waybiller::stepFailure(const QString& step, const QString& userId, const TarvoFailure& failure,
                            const QString* blockAnswer) {
    // The user id stays outside the template and the description is filled in last, so a percent
    // sign in either is not taken for a placeholder.
    QString text = userId + QStringLiteral("송장발행 중 문제발생(%1) \n오류 코드 : %2\n오류 내용 : %3")
                                .arg(step)
                                .arg(failure.code)
                                .arg(failure.description);
    if (blockAnswer) text += QStringLiteral("\n오류 내용2 : ") + *blockAnswer;
    message(text);
}

QString Waybiller::refusalText(const TarvoFailure& failure, const QString& text,
                               const WaybillRecord* parcel) {
    // Builds the message from what is known: the parcel lines need a record, the reason needs a
    // text and the error line needs a failure. The first exit of PrintStart passes no parcel,
    // because the record could not be split.
    QString t = QStringLiteral("택배사에 운송장을 등록하지 못했습니다.");
    if (parcel) {
        const WaybillRecord& r = *parcel;
        t += QStringLiteral("\n받는 분 : ") + r[F::ReceiverName];
        // Trimming removes the joining blank when one half is empty, so two empty halves give no
        // address line.
        const QString address = (r[F::ReceiverAddr1] + QLatin1Char(' ') + r[F::ReceiverAddr2]).trimmed();
        if (!address.isEmpty()) t += QStringLiteral("\n주소 : ") + address;
        if (!r[F::GoodsName].trimmed().isEmpty())
            t += QStringLiteral("\n품목 : ") + r[F::GoodsName].trimmed();
    }
    if (!text.isEmpty()) t += QStringLiteral("\n사유 : ") + text;
    if (failure.failed())
        t += QStringLiteral("\n오류 : %1 (코드 %2)").arg(failure.description).arg(failure.code);
    return t;
}

// The empty string returned here is what FormTarvo takes as a failed parcel, and it ends the run
// there.
QString Waybiller::failExit(const TarvoFailure& failure, const QString& text, const WaybillRecord* parcel) {
    message(refusalText(failure, text, parcel));
    return {};
}

QString Waybiller::traceFailExit(const TarvoFailure& failure, const QString& text) {
    // Description and text go in through one arg call, so a "%3" inside the description stays as
    // it is and does not swallow the text.
    message(QStringLiteral("화물추적 조회중 문제발생 \n코드: %1\n내용: %2\n웹: %3")
                .arg(failure.code)
                .arg(failure.description, text));
    return {};
}

// ---- the steps -----------------------------------------------------------------------------

QString Waybiller::CheckAuth(const QString& ediComCd, const QString& userId, const QString& password,
                             const QString& serviceUrl) {
    TarvoIni ini(settingsFolder());
    const AuthResult a = authorise(ini, service(serviceUrl), ediComCd, userId, password, Clock::today());
    // A failure is shown at once with its code, but the returned text is what decides: PrintStart
    // and GetTraceData go on only when it is empty.
    if (a.failure.failed()) stepFailure(QStringLiteral("CheckAuth"), userId, a.failure);
    return a.text;
}

QString Waybiller::GetSlipNo(const QString&, const QString& userId, const QString& password,
                             const QString& serviceUrl) {
    TarvoIni ini(settingsFolder());
    const SlipResult s = takeWaybillNumber(ini, service(serviceUrl), userId, password);
    if (s.failure.failed()) {
        // The service's own answer is shown along with the failure. The empty number makes
        // PrintStart stop with a second message that names the parcel.
        stepFailure(QStringLiteral("GetSlipNo"), userId, s.failure, &s.blockAnswer);
        return {};
    }
    return s.number;
}

QString Waybiller::PickFormSave(const QString& mode, const QString& userId, const QString& password,
                                const WaybillRecord& record, const QString& serviceUrl) {
    // Built before the mode is looked at, so an error raised while building them would already
    // come out in the READY pass, before a number is taken.
    const QStringList arguments = orderSaveArguments(record, userId, password, Clock::today());
    if (mode == kReady) return shipmentCheck(record, userId);
    const EdiReply reply = service(serviceUrl).orderSave(arguments);
    if (reply.failure.failed()) {
        stepFailure(QStringLiteral("PickFormSave"), userId, reply.failure);
        // The description is returned in place of an answer, and PrintStart has readSaveAnswer
        // judge it like any other reply.
        return reply.failure.description;
    }
    return reply.answer;
}

// ---- the interface ---------------------------------------------------------------------------

QString Waybiller::PrintStart(QString& strPrtGb, QString&, QString& strEdiComCd, QString& strUserId,
                              QString& strPwd, qint16& iCnt, float& pTop, float& pLeft, QString& pData,
                              QString& printType, QString& printName) {
    // Declared outside the try block, so the cursor is reset after the handler has run as well.
    NormalCursorAtExit reset([this] { normalCursor(); });
    try {
        busy();
        const TarvoIni ini(settingsFolder());
        const QString url = ini.descriptionUrl();
        // A parcel whose strEdiComCd is found in noPrintCodes is registered without a print, and
        // its fare then need not be a number.
        const bool printing = !ini.noPrintCodes().contains(strEdiComCd);

        // A record has 31 items and so 30 separators. The message counts separators plus one: a
        // text with 27 of them is reported as 28 items.
        std::optional<WaybillRecord> parcel = WaybillRecord::split(pData);
        if (!parcel)
            return failExit(tarvoFailure(TarvoError::ShortRecord,
                                         QStringLiteral("운송장 자료의 항목이 %1개뿐입니다 (31개여야 합니다)")
                                             .arg(pData.count(QChar(kWaybillSeparator)) + 1)),
                            QString());
        // An alias of the split record: the number and addresses written through it below are what
        // the save sends and the layout prints.
        WaybillRecord& r = *parcel;

        QString text = CheckAuth(strEdiComCd, strUserId, strPwd, url);
        if (!text.isEmpty()) return failExit({}, text, &r);
        busy();
        // First of two passes through PickFormSave. This one only checks, so a parcel refused here
        // has cost no number.
        text = PickFormSave(kReady, strUserId, strPwd, r, url);
        if (!text.isEmpty()) return failExit({}, text, &r);

        // The fare before a number is spent on the parcel: a negative one never
        // goes out, and one that is no number cannot be printed.
        const std::optional<qint64> fare = wholeFare(r[F::Fare]);
        if (fare && *fare < 0) return failExit({}, negativeFareText(), &r);
        if (!fare && printing)
            return failExit(tarvoFailure(TarvoError::FareNotNumber,
                                         QStringLiteral("운임이 숫자가 아닙니다: \"%1\"").arg(r[F::Fare])),
                            QString(), &r);

        QString taken;
        // A record that already holds 11 characters here keeps its number and no new one is taken;
        // any other length, empty included, is replaced. The number has to be in the record before
        // the save below sends it.
        if (r[F::WaybillNo].size() != 11) {
            taken = GetSlipNo(strPrtGb, strUserId, strPwd, url);
            if (taken.isEmpty()) return failExit({}, noNumberText(), &r);
            busy();
            r[F::WaybillNo] = taken;
        }

        // The second pass, now with the caller's mode and the number in the record.
        const QString answer = PickFormSave(strPrtGb, strUserId, strPwd, r, url);
        const SaveAnswer saved = readSaveAnswer(answer);
        if (saved.kind == SaveAnswer::Unreadable)
            return failExit(unreadableAnswer(QStringLiteral("W_OCX_Tx_Order_Save"), answer,
                                             QString(QChar(kWaybillSeparator))),
                            QString(), &r);
        if (saved.kind == SaveAnswer::Refused) return failExit({}, saved.refusal, &r);
        // Registered: from here on the number is the parcel's, whatever the printing does.
        if (saved.addr1) r[F::ReceiverAddr1] = *saved.addr1;
        if (saved.addr2) r[F::ReceiverAddr2] = *saved.addr2;

        // Reading *fare needs a value, and the test above has turned back any printing parcel
        // without one.
        if (printing) printWaybill({strPrtGb, iCnt, pTop, pLeft, printName, r}, printType, *fare);
        return taken.isEmpty() ? r[F::WaybillNo] : taken;
    } catch (...) {
        // The record went out of scope with the try block, so this message cannot name the parcel.
        return failExit(tarvoFailure(TarvoError::Unexpected, kit::errorText(std::current_exception())),
                        QString());
    }
}

void Waybiller::printWaybill(const WaybillPrint& waybill, const QString& printType, qint64 fare) {
    // The fare is rewritten for display, so the work is done on a copy.
    WaybillPrint w = waybill;
    // A reference into the copy: what is assigned to it is the text the layout prints as the fare.
    QString& shown = w.record[F::Fare];
    {
        // The label's fare text is formed from the freight kind, the fare as written and its
        // numeric value.
        const FareCode code = printedFare(w.record[F::FreightKind], shown, fare);
        if (code.formed) {
            shown = code.text;
        } else {
            const TarvoFailure f = tarvoFailure(
                TarvoError::DisplayCode, QStringLiteral("운임 표시를 만들 수 없습니다 (%1)").arg(shown));
            message(QStringLiteral("송장발행 중 문제발생(CheckPrice) \n오류 코드 : %1\n오류 내용 : %2")
                        .arg(f.code)
                        .arg(f.description));
            // Printing goes on with the error description where the fare would stand, since the
            // parcel is already registered.
            shown = f.description;
        }
    }
    bool known = false;
    try {
        // A layout shows the wait cursor while it prints and the normal one for its message.
        normalCursor();
        known = m_layouts->print(printType, w);
        // Each waybill is closed as a print document of its own, and only if a layout took it.
        if (known) m_layouts->endDocument();
    } catch (...) {
        // A layout reports its own failures; one that raises anyway is shown
        // and the parcel stays registered.
        message(QStringLiteral("송장 출력 중 문제발생(%1) \n%2")
                    .arg(printType, kit::errorText(std::current_exception())));
        // Leaves before the test below; known is still false when print() raised, and the user
        // would otherwise be told of an unknown layout too.
        return;
    }
    if (!known) message(unknownLayoutText());
}

// Reads any ini file the caller names, independent of the settings folder. One place of the buffer
// belongs to the closing null, so at most 2,047 characters come back: a value of 3,000 loses its
// last 953.
QString Waybiller::GetIniString(QString& lpSectionName, QString& lpKeyName, QString& defaultValue,
                                QString& iniFile) {
    // The profile functions read into a buffer of 2,048 characters.
    return IniFile(iniFile).readString(lpSectionName, lpKeyName, defaultValue).left(2047);
}

// Authorises first, then reduces the input to a query list, so nothing is asked of the trace
// service when no usable number is left. The service's answer is returned as it came.
QString Waybiller::GetTraceData(QString& strEdiComCd, QString& strUserId, QString& strPwd, QString& traceNo) {
    NormalCursorAtExit reset([this] { normalCursor(); });
    try {
        busy();
        const QString url = serviceUrl();
        const QString text = CheckAuth(strEdiComCd, strUserId, strPwd, url);
        if (!text.isEmpty()) return traceFailExit({}, text);
        const QString numbers = traceQueryList(traceNo);
        if (numbers.isEmpty()) return traceFailExit({}, noTraceNumbersText());
        // CheckAuth may have shown a message and so given up the wait cursor; if it is still held,
        // this does nothing.
        busy();
        const EdiReply reply = service(url).traceM(strUserId, strPwd, numbers);
        if (reply.failure.failed()) return traceFailExit(reply.failure, QString());
        return reply.answer;
    } catch (...) {
        return traceFailExit(tarvoFailure(TarvoError::Unexpected, kit::errorText(std::current_exception())),
                             QString());
    }
}

// Takes a number without registering a parcel and without calling CheckAuth first. A failed step
// has already been shown by GetSlipNo, so only raised errors are reported here.
QString Waybiller::GetSlipNum(QString& strPrtGb, QString&, QString& strUserId, QString& strPwd) {
    NormalCursorAtExit reset([this] { normalCursor(); });
    try {
        busy();
        return GetSlipNo(strPrtGb, strUserId, strPwd, serviceUrl());
    } catch (...) {
        message(kit::errorText(std::current_exception()));
        return {};
    }
}

// Sends the test record down the full path of PrintStart. Its mode is not READY, so once the
// checks pass the button really asks the service for a number and saves an order. The arguments
// are named variables because PrintStart takes non-const references; the returned number is
// dropped.
void Waybiller::Command1Click() {
    QString prtGb = QStringLiteral("TEST"), prtNm, ediComCd = QStringLiteral("56214930");
    QString userId = QStringLiteral("56214930"), password = QStringLiteral("3961");
    qint16 count = 1;
    float top = 0, left = 0;
    QString data = testRecord(), printType = QStringLiteral("LaserC"), printName = QStringLiteral("LaserC");
    PrintStart(prtGb, prtNm, ediComCd, userId, password, count, top, left, data, printType, printName);
    m_layouts->endDocument();
    normalCursor();
}

} // namespace qb::courier
