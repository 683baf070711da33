#pragma once
// TFormZNCalendar (" 달력"): the date picker and the solar/lunar date converter.
//
// Shown modally it shows one month as a grid of days with the lunar date, the
// Dangi year and the year's sexagenary name of the chosen day, always opening on
// today; SelectedDate is the chosen day, read by the opener after it closes
// (modal result 1 "선택", 2 "취소"). ConvertDate converts between solar dates and
// Korean lunar dates through the program's table of lunar years, which runs from
// lunar 1900 to the end of the published data (solar 2050.12.31, lunar
// 2050.11.18); outside it the answer is "0000.00.00".

#include <QDate>
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QSpinBox;

class TFormZNCalendar : public QDialog {
    Q_OBJECT

  public:
    explicit TFormZNCalendar(QWidget* parent = nullptr);

    // Mode "N": the solar date "YYYY.MM.DD" to its lunar date, `leap` set to
    // whether the day lies in a leap month. Any other mode ("R"): the lunar date
    // of a regular month to its solar date; `leap` is not touched. A date outside
    // the table, or not a date, gives "0000.00.00" and leaves `leap` as it was.
    static QString ConvertDate(const QString& date, bool& leap, const QString& mode);
    // The years the table covers, solar: the year spinner's range.
    static int FirstYear();
    static int LastYear();

    // Fills the grid and the three labels for SelectedDate.
    void ShowMonth();

    QDate SelectedDate;

    QSpinBox* AdvSpinEditYYYY = nullptr;
    QSpinBox* AdvSpinEditMM = nullptr;
    std::array<QLabel*, 42> StaticText{}; // "StaticText01" to "StaticText42"
    QLabel* LabelDate = nullptr;
    QLabel* LabelUmDay = nullptr;
    QLabel* LabelKanJi = nullptr;
    QPushButton* ButtonSelect = nullptr; // "    선택[F12]", modal result 1
    QPushButton* ButtonCancel = nullptr; // "    취소[Esc]", modal result 2

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    bool handleKey(QKeyEvent* e);
    void setDate(const QDate& date);
    void cellClick(int index, bool twice);
    void yearChange(int year);
    void monthChange(int month);
    void syncSpinners();

    QDate m_firstDay;
    int m_offset = 0;
    bool m_syncing = false;
};
