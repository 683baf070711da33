#pragma once
// TFormZNCallerSum (" 통화량 집계"): the calls of one year by month and day,
// counted over the history and the recent calls in date-and-time order; calls
// in a row from one number count once. The largest day is red, today blue.
// "보 고 서[F9]" prints the table through TZNPrt32. Modal.
//
// TZNPrt32: the table on one page of the template ZNPRT#32.TXT: "CELL" + the
// month and the day (32: the month's total) as base-36 digits, ".HEAD" the
// title, ".SUM" the year's total. The page comes from the counts, so a year
// without calls prints its page of zeros; it ends with the template's last
// line of text.

#include "callerid/windows/CallHistory.h"
#include "core/kit/TxForm.h"

class QLabel;
class QPushButton;

namespace qb::kit {
class TxStringGrid;
}

namespace qb::callerid {

class TZNPrt32 {
  public:
    static constexpr int FormLines = 75;
    TCallVolume Counts;
    bool RangeFree = false;

    // Prints through the print dialog; a missing template ends it after the loader's message.
    void Print(const QString& title);
    // The page's lines from the template's lines 1 to 75.
    QStringList FillPage(const QStringList& form, const QString& title) const;
    // "CELL" + code(month) + code(entry), code(n) one upper-case base-36 digit.
    static QString CellName(int month, int entry);
};

class TFormZNCallerSum : public kit::TxForm {
    Q_OBJECT
  public:
    explicit TFormZNCallerSum(QWidget* parent = nullptr);

    int Year = 0;
    const TCallVolume& Volume() const { return m_volume; }

    void CountCalls();
    void ShowCounts();
    void PrintClick();

    kit::TxStringGrid* Grid = nullptr; // data rows 1-31 the days, 32 the totals
    QPushButton* ButtonPrev = nullptr;
    QPushButton* ButtonNext = nullptr;
    QPushButton* ButtonThis = nullptr;
    QPushButton* ButtonPrint = nullptr; // "보 고 서[F9]"
    QPushButton* ButtonClose = nullptr; // "확인[Esc]"

  protected:
    void FormShow() override;

  private:
    TCallVolume m_volume;
};

} // namespace qb::callerid
