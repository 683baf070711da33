/*
 * Keeps one window on three uses of a single ECashService: sending the waiting receipts, storing
 * and checking the merchant number, and issuing or cancelling a receipt for other windows. When
 * the window is shown, ZNECASH.DBF is opened and narrowed to the pending receipts, and the send
 * hands that same data set to the service. The service calls back during the send so that events
 * can run, and m_sending marks that time so the window cannot be closed under it. The merchant
 * number travels from the edit to the stored file and is then read back through the service. Issue
 * and cancel touch neither the grid nor the data set, so they work on a window that was never
 * shown.
 */
#include "billing/cashreceipts/TFormZNECashKT.h"

#include "billing/cashreceipts/ECashGrid.h"
#include "core/kit/TxGrid.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/kit/xMessage.h"
#include "core/kit/xWaitCursor.h"
#include "core/module/xModule.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace qb::billing;
using qb::kit::TxColumn;

namespace {

// One key serves both the window's remembered position and the grid's name.
const QString kLayout = QStringLiteral("ZNECashKT5");

QString helpText() {
    return QStringLiteral(
        "<h3>현금영수증 발행방법</h3>"
        "<p>1. 이미 다른 프로그램이나 카드사를 통해 현금영수증 가맹점으로 등록된 사업장도 "
        "이 프로그램에서 다시 가맹점으로 등록하여 사용할 수 있습니다.</p>"
        "<p>2. 현금영수증을 발행하는 데에는 별도의 장비가 필요하지 않으며 인터넷에 연결되어 있으면 됩니다. "
        "발행 비용은 없습니다.</p>"
        "<p>3. 소비자는 국세청 현금영수증 사이트에 회원으로 등록한 뒤 주민등록번호, 휴대폰번호, "
        "신용카드번호, "
        "사업자등록번호 중 하나를 알려주어야 발행된 현금영수증을 조회할 수 있습니다.</p>"
        "<p>4. 발행된 자료는 먼저 KT로 전송되고 1~2일 뒤에 국세청으로 전달됩니다. 소비자는 2일 뒤부터 "
        "조회할 수 있으니 부가가치세 신고 때 확인하시기 바랍니다.</p>"
        "<p>국세청 홈택스: www.hometax.go.kr<br>"
        "포털사이트: www.naver.com, www.daum.net<br>"
        "국세상담센터: 국번없이 126</p>");
}

} // namespace

// Only names the data set and does not open it; that waits for FormShow. The service has to exist
// before the body runs, because ReadMerchantNo at the end asks it for the number.
TFormZNECashKT::TFormZNECashKT(QWidget* parent) : TxForm(parent), m_service(xServerName()) {
    setObjectName(QStringLiteral("FormZNECashKT"));
    setWindowTitle(QStringLiteral(" 현금영수증"));
    setModal(true);
    setPositionKey(kLayout, 190, 280);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Gives each page its own close button, bound to Escape. Every button is also kept in
    // ButtonsClose, so that a send can switch all of them off and on together.
    auto closeButton = [this](QWidget* page) {
        auto* b = new QPushButton(QStringLiteral("닫기[Esc]"), page);
        b->setAutoDefault(false);
        onClick(b, [this] { close(); });
        bindKey(Qt::Key_Escape, b);
        ButtonsClose << b;
        return b;
    };

    // 1. the receipts to send
    auto* send = new QWidget;
    LabelTitle = new QLabel(send);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelCount = new QLabel(send);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    DBGrid1 = new qb::kit::TxDBGrid(send);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridName(kLayout);
    // Cells cannot be typed into; the grid only shows what a send would work on.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setColumns({ECashColumn("ZNEC18", 80), ECashColumn("ZNEC01", 76), ECashColumn("ZNEC02", 64),
                         ECashColumn("ZNEC14", 70), ECashColumn("ZNEC15", 110), ECashColumn("ZNEC03", 40),
                         ECashColumn("ZNEC04", 120), ECashColumn("ZNEC10", 64), ECashColumn("ZNEC05", 72),
                         ECashColumn("ZNEC06", 80, 'R', "###,###,##0"),
                         ECashColumn("ZNEC07", 70, 'R', "##,###,##0"),
                         ECashColumn("ZNEC09", 80, 'R', "###,###,##0"), ECashColumn("ZNEC13", 130),
                         ECashColumn("ZNEC17", 120), ECashColumn("ZNEC24", 110)});
    DBGrid1->addLayoutItems(1);
    SpeedButtonSend = new QPushButton(QStringLiteral("KT로 전송[F5]"), send);
    SpeedButtonSend->setObjectName(QStringLiteral("SpeedButtonSend"));
    SpeedButtonSend->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(LabelTitle, 1);
    top->addWidget(LabelCount);
    auto* sendButtons = new QHBoxLayout;
    sendButtons->addStretch(1);
    sendButtons->addWidget(SpeedButtonSend);
    sendButtons->addWidget(closeButton(send));
    auto* sl = new QVBoxLayout(send);
    sl->addLayout(top);
    sl->addWidget(DBGrid1, 1);
    sl->addLayout(sendButtons);

    // 2. the merchant number
    auto* merchant = new QWidget;
    xEditMerchantNo = new TxEdit(merchant);
    xEditMerchantNo->setObjectName(QStringLiteral("xEditMerchantNo"));
    // Twelve characters leave room for a ten-digit registration number written with its two
    // hyphens, as in 123-45-67890.
    xEditMerchantNo->SetMaxLength(12);
    LabelCheck = new QLabel(merchant);
    LabelCheck->setObjectName(QStringLiteral("LabelCheck"));
    LabelCheck->setStyleSheet(QStringLiteral("color: red;"));
    SpeedButtonCheck = new QPushButton(QStringLiteral("가맹점등록 확인"), merchant);
    SpeedButtonCheck->setObjectName(QStringLiteral("SpeedButtonCheck"));
    SpeedButtonLoginRep = new QPushButton(QStringLiteral("회원정보저장"), merchant);
    SpeedButtonLoginRep->setObjectName(QStringLiteral("SpeedButtonLoginRep"));
    auto* ml = new QGridLayout(merchant);
    ml->addWidget(new QLabel(QStringLiteral("사업자등록번호"), merchant), 0, 0);
    ml->addWidget(xEditMerchantNo, 0, 1);
    ml->addWidget(SpeedButtonCheck, 0, 2);
    ml->addWidget(LabelCheck, 1, 1, 1, 3);
    ml->addWidget(new QLabel(QStringLiteral("현금영수증은 이 사업자등록번호의 가맹점으로 발행됩니다. "
                                            "번호를 입력하고 [회원정보저장]을 누르십시오."),
                             merchant),
                  2, 0, 1, 4);
    // Row 3 holds nothing and takes the spare height, which pushes the buttons in row 4 to the
    // bottom; column 3 takes the spare width in the same way.
    ml->setRowStretch(3, 1);
    auto* merchantButtons = new QHBoxLayout;
    merchantButtons->addStretch(1);
    merchantButtons->addWidget(SpeedButtonLoginRep);
    merchantButtons->addWidget(closeButton(merchant));
    ml->addLayout(merchantButtons, 4, 0, 1, 4);
    ml->setColumnStretch(3, 1);

    // 3. help
    auto* help = new QWidget;
    MemoHelp = new QTextBrowser(help);
    MemoHelp->setObjectName(QStringLiteral("MemoHelp"));
    MemoHelp->setHtml(helpText());
    auto* hl = new QVBoxLayout(help);
    hl->addWidget(MemoHelp, 1);
    auto* helpButtons = new QHBoxLayout;
    helpButtons->addStretch(1);
    helpButtons->addWidget(closeButton(help));
    hl->addLayout(helpButtons);

    // The pages were made without a parent, and addTab hands them to the tab widget. The order
    // matters: FormShow and SpeedButtonSendClick pick pages by index, 0 for sending and 1 for the
    // merchant number.
    PageControl1->addTab(send, QStringLiteral(" 1.현금영수증 발행"));
    PageControl1->addTab(merchant, QStringLiteral(" 2.현금영수증 로그인 및 가맹점등록 "));
    PageControl1->addTab(help, QStringLiteral(" 3.이용안내 "));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    setFixedSize(960, 540);

    onClick(SpeedButtonSend, [this] { SpeedButtonSendClick(); });
    onClick(SpeedButtonCheck, [this] { SpeedButtonCheckClick(); });
    onClick(SpeedButtonLoginRep, [this] { SpeedButtonLoginRepClick(); });
    bindKey(Qt::Key_F5, SpeedButtonSend);

    m_table.setTableName(QStringLiteral("ZNECASH.DBF"));
    // Has to come after the edit is made, since it writes into it.
    ReadMerchantNo();
}

TFormZNECashKT::~TFormZNECashKT() = default;

// ---------------------------------------------------------------- operations

bool TFormZNECashKT::IssueReceipt(const QString& identity, const QString& kind, qint64 supply, qint64 vat,
                                  QString& approvalNo, QString& message, QString& requestTime) {
    const ECashRequest r = m_service.IssueReceipt(identity, kind, supply, vat);
    // The outcome is copied out whether or not the request was accepted, so a caller that gets
    // false can still show the message.
    approvalNo = r.approvalNo;
    message = r.message;
    requestTime = r.requestTime;
    return r.accepted;
}

bool TFormZNECashKT::CancelReceipt(const QString& approvalNo, const QString& issueDate,
                                   const QString& identity, const QString& kind, qint64 supply, qint64 vat,
                                   const QString& reason, QString& cancelNo, QString& message,
                                   QString& requestTime) {
    const ECashRequest r =
        m_service.CancelReceipt(approvalNo, issueDate, identity, kind, supply, vat, reason);
    // The service returns the number of a cancellation in the same member as that of an issue;
    // here it goes out as cancelNo, apart from the approvalNo passed in.
    cancelNo = r.approvalNo;
    message = r.message;
    requestTime = r.requestTime;
    return r.accepted;
}

void TFormZNECashKT::ReadMerchantNo() {
    xEditMerchantNo->SetText(m_service.ReadMerchantNo());
}

bool TFormZNECashKT::WriteMerchantNo() {
    // The qualified name is needed: without it the call would find this method instead of the free
    // function. The text is passed on just as it stands in the edit.
    return qb::billing::WriteMerchantNo(m_service.dataFolder(), xEditMerchantNo->Text());
}

bool TFormZNECashKT::CheckMerchantNo() {
    // Only the length without surrounding blanks counts: " 123 " is 3 characters and is refused,
    // "1234" passes.
    if (xTrim(xEditMerchantNo->Text()).size() >= 4) return true;
    xMessage(QStringLiteral("오류: 사업자등록번호"));
    return false;
}

// ---------------------------------------------------------------- show and close

void TFormZNECashKT::FormShow() {
    // Clears the answer of an earlier check, which need not belong to the number now in the edit.
    LabelCheck->clear();
    if (ShowECashTable(DBGrid1, m_table, m_service.dataFolder(), QStringLiteral("ZNEC18"), formColor())) {
        qb::kit::guarded([this] { ApplyPendingFilter(); });
        DBGrid1->refresh();
    }
    PageControl1->setCurrentIndex(HelpMode ? 1 : 0);
    // In HelpMode the table is still opened and filtered, but sending stays off. It is also off
    // when the table could not be opened.
    SpeedButtonSend->setEnabled(!HelpMode && m_table.active());
}

void TFormZNECashKT::FormClose() {
    CloseECashTable(DBGrid1, m_table);
}

// Sets the order by receipt number, then the query built from the selection mark and count. The
// title is written again because a send leaves its result there.
void TFormZNECashKT::ApplyPendingFilter() {
    m_table.setOrderTag(QStringLiteral("ZNEC18"));
    m_table.setQuery(ECashService::PendingQuery(SelMark, SelCount));
    LabelTitle->setText(QStringLiteral("전송대상은 다음과 같습니다"));
    LabelCount->setText(QStringLiteral("%1 건").arg(m_table.queryCount()));
}

void TFormZNECashKT::closeEvent(QCloseEvent* e) {
    // Disabling the close buttons does not stop the title bar. A close can therefore arrive from
    // the events processed inside Send, while the service is still working on m_table.
    if (m_sending) {
        e->ignore();
        return;
    }
    TxForm::closeEvent(e);
}

// ---------------------------------------------------------------- buttons

void TFormZNECashKT::SpeedButtonSendClick() {
    if (!m_table.active()) return;
    // An empty text means that a merchant number is present and the send may go on.
    if (const QString missing = m_service.MerchantMissingText(); !missing.isEmpty()) {
        xMessage(missing);
        PageControl1->setCurrentIndex(1);
        return;
    }
    qb::kit::WaitCursor hourglass;
    // Events are let through between records: no second send, no close.
    SpeedButtonSend->setEnabled(false);
    for (QPushButton* b : std::as_const(ButtonsClose))
        b->setEnabled(false);
    // Must be set before Send starts, because closeEvent can be called from within it.
    m_sending = true;
    SentCount = 0;
    FailCount = 0;
    DBGrid1->freeze();
    // Undoes everything switched off above. It runs on success and on error alike; if it were
    // skipped, m_sending would stay true and the window would refuse to close.
    auto done = [this] {
        m_sending = false;
        DBGrid1->unfreeze();
        DBGrid1->refresh();
        SpeedButtonSend->setEnabled(true);
        for (QPushButton* b : std::as_const(ButtonsClose))
            b->setEnabled(true);
    };
    ECashService::SendCounts counts;
    try {
        counts = m_service.Send(m_table, [] { QCoreApplication::processEvents(); });
    } catch (...) {
        // The window is made usable first, then the error goes on. SentCount and FailCount stay 0
        // in this case, because the counts are taken over only when Send returns.
        done();
        throw;
    }
    SentCount = counts.sent;
    FailCount = counts.failed;
    done();
    LabelTitle->setText(QStringLiteral("전송결과: 완료(%1), 실패(%2)").arg(SentCount).arg(FailCount));
    LabelCount->setText(QStringLiteral("%1 건").arg(m_table.queryCount()));
    xMessage(SendDoneText(counts));
}

// With 3 sent, 1 failed and 2 unsent, the text gives 3 and 1, adds the hint to look at the result
// column, then names 2 unsent receipts and lists one per line. The hint and the list are left out
// when their counts are zero.
QString TFormZNECashKT::SendDoneText(const ECashService::SendCounts& counts) {
    QString text = QStringLiteral("현금영수증 전송을 마쳤습니다.\r\r완료 %1건, 실패 %2건")
                       .arg(counts.sent)
                       .arg(counts.failed);
    if (counts.failed > 0) text += QStringLiteral("\r실패한 자료는 [처리결과] 칸에서 사유를 확인하십시오.");
    if (!counts.unsent.isEmpty())
        text += QStringLiteral(
                    "\r\r금액이 맞지 않아 전송하지 않은 자료 %1건 (자료수정[F3]에서 금액을 고치십시오):\r")
                    .arg(counts.unsent.size()) +
                counts.unsent.join(QStringLiteral("\r"));
    return text;
}

void TFormZNECashKT::SpeedButtonCheckClick() {
    // Asks about the number as typed, so it can be checked before it is stored.
    LabelCheck->setText(m_service.CheckMerchant(xEditMerchantNo->Text()).label);
}

void TFormZNECashKT::SpeedButtonLoginRepClick() {
    if (!CheckMerchantNo()) return;
    if (!WriteMerchantNo()) {
        xMessage(QStringLiteral("회원정보를 저장할 수 없습니다: ") +
                 xDataLogFile(QStringLiteral("ZNECASH.INI")));
        return;
    }
    // Shows what was really stored and brings MerchantNo into step with it.
    ReadMerchantNo();
}
