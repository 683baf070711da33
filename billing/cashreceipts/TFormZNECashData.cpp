/*
 * Enters a new receipt or changes the one the caller's table stands on, depending on Mode. The
 * caller sets Mode and Table before exec; FormShow then fills the boxes, Entry gathers them into
 * one ReceiptEntry, and ButtonSaveClick checks that entry and writes it through ECashRecords. The
 * boxes are the only working copy: the amount handlers and the two customer pickers merely fill
 * them, and nothing is stored before the save. A change opened on the table in FormShow is ended
 * in FormClose, whatever the result.
 */
#include "billing/cashreceipts/TFormZNECashData.h"

#include "billing/cashreceipts/ECashRecords.h"
#include "billing/cashreceipts/TFormZNECashSeek.h"
#include "core/kit/xEdit.h"
#include "core/kit/xMessage.h"
#include "core/tables/DataSet.h"
#include "core/module/xModule.h"
#include "platform/seams/clock.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace qb::billing;
using qb::tables::DataSet;

namespace {

const QString kECashDataNew = QStringLiteral("신규");
const QString kGuestCaption = QStringLiteral("고객번호");
const QString kCorpCaption = QStringLiteral("업체번호");

} // namespace

TFormZNECashData::TFormZNECashData(QWidget* parent) : TxForm(parent) {
    setObjectName(QStringLiteral("FormZNECashData"));
    setWindowTitle(QStringLiteral(" 현금영수증 거래내역"));
    setModal(true);
    setPositionKey(QStringLiteral("ZNECashData"), 120, 30);

    // A number longer than the field is typed as it comes: it is compared and
    // stored by its first 10 characters.
    xEditNo = entryBox(this, QStringLiteral("xEditNo"), 20);
    xEditMonth = entryBox(this, QStringLiteral("xEditMonth"), 0, QStringLiteral("9999.99"));
    xEditName = entryBox(this, QStringLiteral("xEditName"), 30);
    xEditIdNo = entryBox(this, QStringLiteral("xEditIdNo"), 20);
    xEditSupply = entryBox(this, QStringLiteral("xEditSupply"), 0, QStringLiteral("999,999,999"));
    xEditVat = entryBox(this, QStringLiteral("xEditVat"), 0, QStringLiteral("99,999,999"));
    xEditTotal = entryBox(this, QStringLiteral("xEditTotal"), 0, QStringLiteral("999,999,999"));
    ComboBoxKind = new QComboBox(this);
    ComboBoxKind->setObjectName(QStringLiteral("ComboBoxKind"));
    ComboBoxKind->addItems({ecash::Personal, ecash::Business});
    LabelGuestNo = new QLabel(kGuestCaption, this);
    LabelGuestNo->setObjectName(QStringLiteral("LabelGuestNo"));
    xEditGuestNo = entryBox(this, QStringLiteral("xEditGuestNo"), 10);
    // The owner number is not typed: it comes from the stored receipt or from one of the two
    // pickers, and stays empty otherwise.
    xEditGuestNo->setReadOnly(true);
    xEditGuestNo->SetColor(0xEBEBEB);
    xEditGuestNo->setFocusPolicy(Qt::NoFocus);
    xEditItem = entryBox(this, QStringLiteral("xEditItem"), 20);
    ButtonHistory = new QPushButton(QStringLiteral("현금영수증 발행내역"), this);
    ButtonHistory->setObjectName(QStringLiteral("ButtonHistory"));
    ButtonSaup = new QPushButton(QStringLiteral("사업자 정보"), this);
    ButtonSaup->setObjectName(QStringLiteral("ButtonSaup"));
    ButtonSave = new QPushButton(QStringLiteral("자료저장[F12]"), this);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    ButtonCancel = new QPushButton(QStringLiteral("저장취소[Esc]"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Without a focus policy a click leaves the focus in the box being edited, which is why
    // ButtonSaveClick calls leaveFocusedBox itself.
    for (QPushButton* b : {ButtonHistory, ButtonSaup, ButtonSave, ButtonCancel}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto* g = new QGridLayout(this);
    auto* finder = new QHBoxLayout;
    finder->addWidget(ButtonHistory);
    finder->addWidget(ButtonSaup);
    finder->addWidget(new QLabel(QStringLiteral("고객을 검색하여 정보를 가져올 수 있습니다"), this), 1);
    g->addLayout(finder, 0, 0, 1, 4);
    // Puts a caption in column c and its box in c + 1, so c is 0 or 2; columns 1 and 3, which hold
    // the boxes, are the ones that stretch.
    auto row = [&](int r, int c, const char* caption, QWidget* w) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), r, c);
        g->addWidget(w, r, c + 1);
    };
    row(1, 0, " 문서번호", xEditNo);
    row(1, 2, "해당년월", xEditMonth);
    row(2, 0, "고객명", xEditName);
    g->addWidget(LabelGuestNo, 2, 2);
    g->addWidget(xEditGuestNo, 2, 3);
    row(3, 0, "신분확인", xEditIdNo);
    row(3, 2, "구분", ComboBoxKind);
    row(4, 0, "공급가액", xEditSupply);
    row(4, 2, "부가세", xEditVat);
    row(5, 0, "합계금액", xEditTotal);
    row(5, 2, "품목", xEditItem);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonSave);
    buttons->addWidget(ButtonCancel);
    g->addLayout(buttons, 6, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    setFixedSize(560, 260);

    setTabOrder(xEditNo, xEditMonth);
    setTabOrder(xEditMonth, xEditName);
    setTabOrder(xEditName, xEditIdNo);
    setTabOrder(xEditIdNo, ComboBoxKind);
    setTabOrder(ComboBoxKind, xEditSupply);
    setTabOrder(xEditSupply, xEditVat);
    setTabOrder(xEditVat, xEditTotal);
    setTabOrder(xEditTotal, xEditItem);

    // Leaving the supply or the VAT box overwrites the total with their sum: 10000 and 1000 give
    // 11000. The sum is formed in 64 bits, so it cannot overflow.
    auto total = [this] {
        xEditTotal->SetText(
            QString::number(qint64(xStrToInt(xEditSupply->Text())) + xStrToInt(xEditVat->Text())));
    };
    xEditSupply->OnExit = total;
    xEditVat->OnExit = total;
    // A total typed alone gives the supply and the VAT within it.
    xEditTotal->OnExit = [this] { showWorkedOut(); };
    // Leaving the identity box sets the kind again: a number that passes xCheckBizNo makes it a
    // business receipt, anything else a personal one. A kind picked by hand before that is
    // replaced, which is why the kind comes after this box in the tab order.
    xEditIdNo->OnExit = [this] {
        setKind(xCheckBizNo(xEditIdNo->Text()) ? ecash::Business : ecash::Personal);
    };

    onClick(ButtonHistory, [this] { ButtonHistoryClick(); });
    onClick(ButtonSaup, [this] { ButtonSaupClick(); });
    onClick(ButtonSave, [this] { ButtonSaveClick(); });
    onClick(ButtonCancel, [this] { done(ResultCancel); });
    bindKey(Qt::Key_F12, ButtonSave);
    bindKey(Qt::Key_Escape, ButtonCancel);
}

// New numbers have to come from the folder of the table being written; the server's folder serves
// only when there is no table or it names none.
QString TFormZNECashData::dataFolder() const {
    return Table && !Table->databaseName().isEmpty() ? Table->databaseName() : xServerName();
}

void TFormZNECashData::setKind(const QString& kind) {
    // Every kind but "개인" counts as a business's receipt.
    ComboBoxKind->setCurrentText(xTrim(kind) == ecash::Personal ? ecash::Personal : ecash::Business);
}

void TFormZNECashData::focusNo() {
    xEditNo->setFocus();
    xEditNo->selectAll();
}

// Only proposes a number: another PC may take it before the save, so ButtonSaveClick checks it
// again.
void TFormZNECashData::NextReceiptNo() {
    xEditNo->SetText(ECashRecords(dataFolder()).NextReceiptNo());
    focusNo();
}

void TFormZNECashData::FormClose() {
    // The change ends with the window, saved or not.
    if (Table) Table->endChange();
}

// Also handed to saveShown by the save, so it may run while a change is already open; that is why
// it ends the change before it begins a new one.
void TFormZNECashData::FormShow() {
    ButtonSave->setEnabled(true);
    if (Mode != kECashDataNew && Table && Table->active() && !Table->eof()) {
        // The change starts from the receipt as stored now; one deleted
        // meanwhile shows as read, and its save is refused.
        Table->endChange();
        Table->beginChange();
        const DataSet& t = *Table;
        xEditMonth->SetText(t.field(QStringLiteral("ZNEC02")));
        xEditIdNo->SetText(xTrim(t.field(QStringLiteral("ZNEC04"))));
        setKind(t.field(QStringLiteral("ZNEC03")));
        xEditItem->SetText(xTrim(t.field(QStringLiteral("ZNEC17"))));
        xEditSupply->SetText(QString::number(t.integer(QStringLiteral("ZNEC06"))));
        xEditVat->SetText(QString::number(t.integer(QStringLiteral("ZNEC07"))));
        xEditTotal->SetText(QString::number(t.integer(QStringLiteral("ZNEC09"))));
        xEditName->SetText(xTrim(t.field(QStringLiteral("ZNEC15"))));
        xEditGuestNo->SetText(t.field(QStringLiteral("ZNEC14")));
        xEditNo->SetText(xTrim(t.field(QStringLiteral("ZNEC18"))));
        // The caption doubles as the store of the owner kind: Entry turns it back into "P" or "C"
        // by comparing the text, so the label may show only these two captions.
        LabelGuestNo->setText(xTrim(t.field(QStringLiteral("ZNEC16"))) == QLatin1String("P") ? kGuestCaption
                                                                                             : kCorpCaption);
        focusNo();
        return;
    }
    NextReceiptNo();
    // Gives the current month in the form of the box's mask, such as 2024.03.
    xEditMonth->SetText(qb::Clock::today().toString(QStringLiteral("yyyy.MM")));
    for (TxEdit* e : {xEditIdNo, xEditItem, xEditName, xEditGuestNo})
        e->SetText(QString());
    setKind(ecash::Business);
    for (TxEdit* e : {xEditSupply, xEditVat, xEditTotal})
        e->SetText(QStringLiteral("0"));
    LabelGuestNo->setText(kGuestCaption);
}

// Works on a copy of the entry. When WorkOutFromTotal returns false the boxes keep their amounts;
// when it succeeds only supply and VAT are rewritten, never the total that was typed.
void TFormZNECashData::showWorkedOut() {
    ReceiptEntry e = Entry();
    if (!WorkOutFromTotal(e)) return;
    xEditSupply->SetText(QString::number(e.supply));
    xEditVat->SetText(QString::number(e.vat));
}

// Collects the boxes as they stand, without checking them; the amounts are judged by
// EntryAmountFault and the number by ButtonSaveClick.
ReceiptEntry TFormZNECashData::Entry() const {
    ReceiptEntry e;
    e.month = xEditMonth->Text();
    e.identity = xEditIdNo->Text();
    e.kind = ComboBoxKind->currentText();
    e.item = xEditItem->Text();
    e.supply = xStrToInt(xEditSupply->Text());
    e.vat = xStrToInt(xEditVat->Text());
    e.total = xStrToInt(xEditTotal->Text());
    e.ownerName = xEditName->Text();
    e.ownerNo = xEditGuestNo->Text();
    e.receiptNo = xTrim(xEditNo->Text());
    e.ownerKind = LabelGuestNo->text() == kGuestCaption ? QStringLiteral("P") : QStringLiteral("C");
    return e;
}

// With a table set, false can come only from SaveNew, and the save then goes back to checking the
// number. A change reports true once SaveChanged returns.
bool TFormZNECashData::WriteReceipt() {
    if (!Table) return false;
    if (Mode == kECashDataNew) return ECashRecords::SaveNew(*Table, Entry());
    ECashRecords::SaveChanged(*Table, Entry());
    return true;
}

void TFormZNECashData::ButtonSaveClick() {
    if (!Table || !Table->active()) return;
    // The box still being edited is left first, so that the amounts read below are settled; if it
    // refuses, the save stops.
    if (!leaveFocusedBox()) return;
    // Repeated here so that a total typed alone is split into supply and VAT before the entry is
    // checked.
    showWorkedOut();
    const ReceiptEntry entry = Entry();
    if (const QString fault = EntryAmountFault(entry); !fault.isEmpty()) {
        xMessage(fault);
        // Leads the user to the box to correct: a supply of 1000 with a VAT of -5 selects the VAT
        // box, and when neither is negative the total is selected.
        TxEdit* box = entry.supply < 0 ? xEditSupply : entry.vat < 0 ? xEditVat : xEditTotal;
        box->setFocus();
        box->selectAll();
        return;
    }
    // Each round checks the number now in the box from the start. It goes round again after a new
    // number was assigned or when SaveNew returned false; every other way leaves the method.
    for (;;) {
        if (xTrim(xEditNo->Text()).isEmpty()) {
            xMessage(QStringLiteral("문서번호가\r공백이면 안됩니다.!"));
            focusNo();
            return;
        }
        // Gives the record number of the receipt that already has this number, and a positive
        // result means that there is one. For a new receipt any holder is a duplicate. For a
        // change the receipt may hold its own number: on record 12, holder 12 passes and holder 15
        // is refused.
        const qint64 holder = ECashRecords::ReceiptHolder(*Table, xEditNo->Text());
        if (Mode == kECashDataNew) {
            if (holder > 0) {
                if (!xMessageYN(
                        QStringLiteral("문서번호는\r중복되어서는 안됩니다.!\r\r새로운 문서번호를 자동으로 "
                                       "부여한 후\r저장하겠습니까 ?")))
                    return;
                // The loop checks the assigned number too, since it can be taken just as the typed
                // one was.
                NextReceiptNo();
                continue;
            }
        } else if (holder > 0 && (Table->eof() || holder != Table->recNo())) {
            xMessage(QStringLiteral("문서번호는\r중복되어서는 안됩니다.!"));
            focusNo();
            return;
        }
        // Off during the write, so that a second press cannot start another save; the guard below
        // switches it on again on every way out, a new round included.
        ButtonSave->setEnabled(false);
        // A refused lock or write is shown by the default handler; the window stays.
        const auto again = qScopeGuard([this] { ButtonSave->setEnabled(true); });
        // Another PC may have taken the number since it was checked: ask again.
        bool written = false;
        // On false the window stays open with done not called, so the user can try again or
        // cancel.
        if (!qb::kit::saveShown([&] { written = WriteReceipt(); }, [this] { FormShow(); })) return;
        if (!written) continue;
        done(ResultOK);
        return;
    }
}

// Takes over the customer of an earlier receipt: owner, name, kind and identity. Number, month,
// item and amounts stay as entered, and closing the search without a choice changes nothing.
void TFormZNECashData::ButtonHistoryClick() {
    TFormZNECashSeek seek(this);
    if (seek.exec() != TFormZNECashSeek::ResultOK) return;
    LabelGuestNo->setText(xTrim(seek.FoundOwnerKind) == QLatin1String("C") ? kCorpCaption : kGuestCaption);
    xEditGuestNo->SetText(seek.FoundGuestNo);
    xEditName->SetText(seek.FoundName);
    setKind(seek.FoundKind);
    xEditIdNo->SetText(seek.FoundIdNo);
}

void TFormZNECashData::ButtonSaupClick() {
    // The picker is a callback supplied from outside through the register. Without one the button
    // does nothing, and when it returns false the boxes stay as they are.
    if (!OnPickSaup) return;
    TSaupRecord rec;
    if (!OnPickSaup(rec)) return;
    // The owner number, the company name, its cash-receipt kind and number.
    LabelGuestNo->setText(kGuestCaption);
    xEditGuestNo->SetText(rec.HJDOC01);
    xEditName->SetText(rec.HJDOC03);
    setKind(rec.HJDOC31);
    xEditIdNo->SetText(rec.HJDOC32);
}
