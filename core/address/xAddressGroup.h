#pragma once
// An address as the customer and company cards keep it: postcode, address and
// detail, the "도로명" mark of the road-name form, and the address of the other
// form that was stored before the last switch between the lot-number and the
// road-name form. The cards name their own fields (AddressFields); nothing
// here knows a customer or a company.
//
// - xReadAddressForm / xStoreAddressForm: the address of the current record,
//   and its save with the previous form kept.
// - xLinkCallLog: a card saved from a received call writes its owner into the
//   call-log row of that call.
// - TxAddressGroup: the four boxes of one address with their keys: the address
//   search from the postcode or the address, the road-name conversion of a
//   lot-number address, the telephone area codes that follow a searched
//   address.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QWidget;
class TxEdit;

namespace qb::kit {
class TxCursor;
}

// The fields of one address of a table.
struct AddressFields {
    QString Flag;         // "Y": the address is in its road-name form ("ZNM80")
    QString PostCode;     // "QBM21"
    QString Address;      // "QBM22"
    QString Detail;       // "QBM23"
    QString PrevPostCode; // the form stored before the last switch: "ZNM81"
    QString PrevAddress;  // "ZNM82"
    QString PrevDetail;   // "ZNM83"
};

// An address as typed, or as stored (the previous form only then).
struct AddressForm {
    bool RoadName = false;
    QString PostCode;
    QString Address;
    QString Detail;
    QString PrevPostCode;
    QString PrevAddress;
    QString PrevDetail;
};

// The address of the current record, fields as stored (padded).
AddressForm xReadAddressForm(const qb::kit::TxCursor& ds, const AddressFields& fields);

// Writes a typed address into the current record, which the caller holds
// locked: postcode, address and detail as typed, the flag "Y" or "N". When the
// save switches the form (the stored flag "Y" and the box not ticked, or the
// flag not "Y" and the box ticked) the address stored until now goes into the
// previous-form fields first.
void xStoreAddressForm(qb::kit::TxCursor& ds, const AddressFields& fields, const AddressForm& typed);

// Links the received call `cidKey` (ZNCIDT.DBF, tag CIDSNUM) to the record
// saved from it: CIDSERI = number, CIDNAME = name, CIDMODE = mode ("M" a
// customer, "C" a company), CIDADDR = address and detail, trimmed, with a
// blank between. A blank key, or one that no row (not deleted) holds, changes
// nothing: false.
bool xLinkCallLog(const QString& dataFolder, const QString& cidKey, const QString& mode, const QString& number,
                  const QString& name, const QString& address, const QString& detail);

// The address boxes of a card. The group makes the boxes (named "xEdit" and
// "CheckBox" + their field) as children of `parent`; the window lays them out
// and shows the record in them.
//
// A table that keeps only the two address parts (no postcode, no road-name
// mark) takes the form AddressOnly: PostCode and RoadName stay null, and
// Enter in the address always searches its text among the lot-number
// addresses, also when the box holds an address already.
class TxAddressGroup : public QObject {
    Q_OBJECT
  public:
    enum class Mode { Browse, New, Change };
    enum class Form { Full, AddressOnly };

    TxAddressGroup(const AddressFields& fields, QWidget* parent, Form form = Form::Full);

    TxEdit* PostCode = nullptr; // "16489" or "123-456" (xPostCodeBox); none in AddressOnly
    TxEdit* Address = nullptr;  // 40 bytes
    QCheckBox* RoadName = nullptr; // none in AddressOnly
    TxEdit* Detail = nullptr; // 50 bytes

    // The telephone boxes whose area code a searched address replaces.
    void SetPhoneBoxes(const QList<TxEdit*>& boxes) { m_phones = boxes; }
    // The card's state; the road-name box acts only while editing.
    void SetMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    // The address of the record shown, which the road-name box brings back.
    void SetStored(const AddressForm& stored) { m_stored = stored; }
    const AddressForm& Stored() const { return m_stored; }

    // The boxes as typed, the postcode in its stored form.
    AddressForm Typed() const;
    // Puts an address into the boxes: postcode in its stored form, address and detail trimmed.
    void Show(bool roadName, const QString& postCode, const QString& address, const QString& detail);

    // What the keys do (tests call them too).
    // Enter in the postcode box: with a blank address, the address search from
    // the postcode; true when it ran.
    bool PostCodeEnter();
    // Enter in the address box: the address search, unless the box holds text
    // and a postcode is there (then Enter only moves on); true when it ran.
    // AddressOnly: always the search, with the box's text.
    bool AddressEnter();
    // A click on the road-name box while editing: back to the stored form, or
    // the road-name form of the typed lot-number address; then on to the next box.
    void RoadNameClicked();

    // Runs after an address search put the address it found into the boxes.
    std::function<void()> OnSearched;

  private:
    // The picked address into the boxes, and its area code into the telephones.
    void takeSearch(bool roadName, const QString& postCode, const QString& address, const QString& detail,
                    const QString& areaCode);
    void moveOn();

    AddressFields m_fields;
    QList<TxEdit*> m_phones;
    AddressForm m_stored;
    Mode m_mode = Mode::Browse;
};
