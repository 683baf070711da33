#pragma once
// TFormQBOrderGood: the order window's goods picker. It offers the first 100
// products that are not sold out (QBG.DBF in sequence order) as cells: a click
// on a product's name adds one, a click on its quantity takes one away. It
// starts from the delivery's goods text ("곶감(2) 사과(1)"): a product named
// there gets its quantity (summed when named twice); a name the list does not
// offer (sold out meanwhile, or gone) is dropped. On OK it hands back the
// goods text of the products chosen, in list order, and their amount.

#include "core/kit/TxForm.h"

#include <QList>

class QFrame;
class QLabel;
class QPushButton;

class TFormQBOrderGood : public qb::kit::TxForm {
    Q_OBJECT
  public:
    static constexpr int Cells = 100;

    explicit TFormQBOrderGood(QWidget* parent = nullptr);
    ~TFormQBOrderGood() override;

    // In: the delivery's goods text. Out, after OK: the goods text and its amount.
    QString GoodsText;
    QString ChosenText;
    qint64 ChosenAmount = 0;

    // One offered product.
    struct Entry {
        QString name; // trimmed
        qint64 price = 0;
        int quantity = 0;
    };
    const QList<Entry>& Entries() const { return m_entries; }

    // The cells: StaticTextA001.. (names) and StaticTextB001.. (quantities), index 0 to 99.
    QList<QLabel*> StaticTextA;
    QList<QLabel*> StaticTextB;
    QPushButton* ButtonOK = nullptr;     // "    선택[F12]"
    QPushButton* ButtonCancel = nullptr; // "    취소[Esc]"

    // A click on the name cell (one more) or the quantity cell (one less) of entry i.
    void NameClicked(int i);
    void CountClicked(int i);
    // "    선택[F12]": the chosen text and amount, and the dialog ends with OK.
    void Confirm();

  protected:
    void FormShow() override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    void showEntry(int i);
    void paint(int i, quint32 bgr);
    void hover(int i);

    QList<Entry> m_entries;
    QList<QFrame*> m_panels;
    int m_touched = -1; // the pair touched last
    quint32 m_touchedColor = 0;
};
