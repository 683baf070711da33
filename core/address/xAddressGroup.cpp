/*
 * Keeps an address in two forms, road name and lot number, between a record and a group of edit
 * boxes. A record holds the current address, a flag for its form and the address it had before the
 * form last changed; storing moves the current one aside when the flag flips. In the boxes, Enter
 * starts a postcode search whose result fills the group, and the check box switches between the
 * stored forms or looks for the matching road name. A separate function writes a customer's
 * details into a call log entry.
 */
#include "core/address/xAddressGroup.h"

#include "core/address/TxZipCode.h"
#include "core/address/xModuleAddress.h"
#include "core/kit/TxCursor.h"
#include "core/kit/xEdit.h"
#include "core/kit/xErrorHandler.h"
#include "core/tables/DataSet.h"
#include "core/tables/uLibZN.h"
#include "core/module/xModule.h"

#include <QCheckBox>
#include <QWidget>

namespace {
// Only this value marks a road-name address; a blank or other flag reads as a lot-number one.
const QString kRoadFlag = QStringLiteral("Y");
}

AddressForm xReadAddressForm(const qb::kit::TxCursor& ds, const AddressFields& f) {
    AddressForm a;
    a.RoadName = xTrim(ds.field(f.Flag)) == kRoadFlag;
    a.PostCode = ds.field(f.PostCode);
    a.Address = ds.field(f.Address);
    a.Detail = ds.field(f.Detail);
    a.PrevPostCode = ds.field(f.PrevPostCode);
    a.PrevAddress = ds.field(f.PrevAddress);
    a.PrevDetail = ds.field(f.PrevDetail);
    return a;
}

// The previous address is replaced only when the form changes. With a stored lot-number address
// and a typed road-name one, the lot-number address moves to the Prev fields; correcting the road
// name later leaves it there. The move has to come before the current fields are overwritten.
void xStoreAddressForm(qb::kit::TxCursor& ds, const AddressFields& f, const AddressForm& typed) {
    const bool storedRoad = xTrim(ds.field(f.Flag)) == kRoadFlag;
    if (storedRoad != typed.RoadName) {
        // The form changes: the address as it was stays at hand.
        const QString post = ds.field(f.PostCode);
        const QString address = ds.field(f.Address);
        const QString detail = ds.field(f.Detail);
        ds.setField(f.PrevPostCode, post);
        ds.setField(f.PrevAddress, address);
        ds.setField(f.PrevDetail, detail);
    }
    ds.setField(f.Flag, typed.RoadName ? kRoadFlag : QStringLiteral("N"));
    ds.setField(f.PostCode, typed.PostCode);
    ds.setField(f.Address, typed.Address);
    ds.setField(f.Detail, typed.Detail);
}

bool xLinkCallLog(const QString& dataFolder, const QString& cidKey, const QString& mode, const QString& number,
                  const QString& name, const QString& address, const QString& detail) {
    const QString key = xTrim(cidKey);
    // An empty key would not identify a call, so the log is not even opened.
    if (key.isEmpty()) return false;
    qb::tables::DataSet log;
    OpenZNCIDT(dataFolder, log, false, false);
    log.setOrderTag(QStringLiteral("CIDSNUM"));
    // The seek may stop at a longer number that begins with the key, so the found entry must equal
    // it exactly; a deleted entry does not count.
    if (!log.seek(key) || log.deleted() || log.fieldTrim(QStringLiteral("CIDSNUM")) != key) return false;
    log.change([&](qb::tables::DataSet& d) {
        d.setField(QStringLiteral("CIDSERI"), number);
        d.setField(QStringLiteral("CIDNAME"), name);
        d.setField(QStringLiteral("CIDMODE"), mode);
        d.setField(QStringLiteral("CIDADDR"), xTrim(address) + QLatin1Char(' ') + xTrim(detail));
    });
    return true;
}

// ---------------------------------------------------------------- the boxes

TxAddressGroup::TxAddressGroup(const AddressFields& fields, QWidget* parent, Form form)
    : QObject(parent), m_fields(fields) {
    // The shorter form has neither a postcode box nor a check box, so the other methods test those
    // pointers before using them. The two are created together.
    const bool full = form == Form::Full;
    if (full) {
        PostCode = new TxEdit(parent);
        PostCode->setObjectName(QStringLiteral("xEdit") + fields.PostCode);
        xPostCodeBox(PostCode);
    }
    Address = new TxEdit(parent);
    Address->setObjectName(QStringLiteral("xEdit") + fields.Address);
    Address->SetMaxLength(40);
    Address->SetImeMode(TxEdit::ImeMode::Hangul);
    Address->setToolTip(QStringLiteral("주소의 마지막 행정구역(동,읍,면)만 입력하고 [Enter]를 누르면 주소를 찾습니다"));
    if (full) {
        RoadName = new QCheckBox(QStringLiteral("도로명"), parent);
        RoadName->setObjectName(QStringLiteral("CheckBox") + fields.Flag);
    }
    Detail = new TxEdit(parent);
    Detail->setObjectName(QStringLiteral("xEdit") + fields.Detail);
    Detail->SetMaxLength(50);
    Detail->SetImeMode(TxEdit::ImeMode::Hangul);

    auto onEnter = [](TxEdit* box, std::function<bool()> act) {
        box->OnKeyDown = [act](int& key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
            bool ran = false;
            // If act throws, ran stays false. Setting key to 0 uses up the keystroke, and only
            // when act reports that it handled Enter; otherwise the key goes on to its usual
            // effect.
            qb::kit::guarded([&] { ran = act(); });
            if (ran) key = 0;
        };
    };
    if (PostCode) onEnter(PostCode, [this] { return PostCodeEnter(); });
    onEnter(Address, [this] { return AddressEnter(); });
    Detail->OnEnter = [this] {
        // A detail that begins with a bracket ("(역삼동)") is typed in front of it.
        if (xTrim(Detail->Text()).startsWith(QLatin1Char('('))) Detail->setSelection(0, 1);
    };
    // The signal is clicked and not toggled: Show sets the check box from code, and that must not
    // run RoadNameClicked again.
    if (RoadName) connect(RoadName, &QCheckBox::clicked, this, qb::kit::guard([this] { RoadNameClicked(); }));
}

// Without the full set of boxes the form reads as lot number and the postcode stays empty.
AddressForm TxAddressGroup::Typed() const {
    AddressForm a;
    a.RoadName = RoadName && RoadName->isChecked();
    if (PostCode) a.PostCode = xPostCodeForm(PostCode->Text());
    a.Address = Address->Text();
    a.Detail = Detail->Text();
    return a;
}

void TxAddressGroup::Show(bool roadName, const QString& postCode, const QString& address, const QString& detail) {
    if (RoadName) RoadName->setChecked(roadName);
    if (PostCode) PostCode->SetText(xPostCodeForm(postCode));
    Address->SetText(xTrim(address));
    Detail->SetText(xTrim(detail));
}

void TxAddressGroup::takeSearch(bool roadName, const QString& postCode, const QString& address,
                                const QString& detail, const QString& areaCode) {
    Show(roadName, postCode, address, detail);
    for (TxEdit* phone : std::as_const(m_phones))
        phone->SetText(areaCode + QLatin1Char('-') + xCopyPad(phone->Text(), 6, 0));
    // Called last, so the receiver finds the address and phone boxes already filled.
    if (OnSearched) OnSearched();
}

bool TxAddressGroup::PostCodeEnter() {
    // A postcode is looked up only while the address is blank, so Enter cannot replace an address
    // already entered. False lets the key act as usual.
    if (!PostCode || !xIsBlank(Address->Text())) return false;
    TxZipCode zip;
    if (zip.SeekCode(PostCode->Text(), Address->Text(), Detail->Text(), RoadName->isChecked())) {
        takeSearch(zip.RoadName, zip.PostCode, zip.Address, zip.Detail, zip.AreaCode);
        Address->setFocus();
        Address->setCursorPosition(Address->text().size());
    }
    // A cancelled or failed search also counts as handled, which keeps the focus in this box.
    return true;
}

bool TxAddressGroup::AddressEnter() {
    // With both postcode and address filled there is nothing to find, so Enter just goes on. A
    // lone "-" is a postcode box without digits and counts as blank: "-" with "역삼동" searches,
    // "135-080" with "역삼동" does not.
    if (PostCode && !xIsBlank(Address->Text()) && xTrim(PostCode->Text()) != QLatin1String("-") &&
        !xTrim(PostCode->Text()).isEmpty())
        return false;
    TxZipCode zip;
    if (zip.Seek(Address->Text(), Detail->Text(), RoadName && RoadName->isChecked())) {
        takeSearch(zip.RoadName, zip.PostCode, zip.Address, zip.Detail, zip.AreaCode);
        Detail->setFocus();
        Detail->setSelection(0, 1);
    }
    return true;
}

// RoadName must exist; RoadNameClicked makes sure of that before calling.
void TxAddressGroup::moveOn() {
    if (QWidget* next = RoadName->nextInFocusChain()) next->setFocus();
}

void TxAddressGroup::RoadNameClicked() {
    if (!RoadName || m_mode == Mode::Browse) return;
    // When clicked arrives the box already has its new state, so this is the form the user wants
    // now.
    const bool ticked = RoadName->isChecked();
    const bool change = m_mode == Mode::Change;
    // A stored road-name address has its earlier form in the Prev fields, so both directions come
    // from the record without a search.
    if (change && m_stored.RoadName) {
        if (ticked)
            Show(true, m_stored.PostCode, m_stored.Address, m_stored.Detail);
        else
            Show(false, m_stored.PrevPostCode, m_stored.PrevAddress, m_stored.PrevDetail);
    } else if (ticked && !xIsBlank(Address->Text())) {
        // The typed lot-number address is matched to a road name. Without a match the boxes keep
        // their text and the tick stays.
        QString road, detail, post;
        if (xMatchZipCode(xProgramDir(), xTrim(Address->Text()) + QLatin1Char(' ') + xTrim(Detail->Text()), road,
                          detail, post))
            Show(true, post, road, detail);
    } else if (change) {
        // Reached when the stored address is a lot-number one and the box was cleared, or ticked
        // with a blank address: the stored text comes back. For a new record, clearing the tick
        // changes no text.
        Show(ticked, m_stored.PostCode, m_stored.Address, m_stored.Detail);
    }
    moveOn();
}
