#pragma once
// TFormYearMain (" 일정계획관리"): the day planner, one year at a time
// (YearRecords.h). A stay-on-top tool window of the run, shown by the main
// menu without a right check.
//
// Every show opens today's year on today's day (or the next later one). The
// list shows the days that carry something; beside it the current day's 30
// appointment slots and its memo. Leaving a time box sorts the slots by time
// and stores them; leaving a text box stores the texts. Entering the memo box
// switches to the memo state: the list stands still and every button but
// "메모저장" and "저장취소" is off, so the memo is stored into the day it was
// typed for. A year without rows has nothing to write to: slots and memo
// are off.
//
// F2 adds a day (TFormDateAdd), F4 deletes one, the year buttons and the
// calendar change the year, "행사등록" brings the yearly events of ZNMS.DBF
// into the year, "월간행사" files a monthly event (TFormYearMonth), and
// "엑셀저장" exports the year's 64 columns. The grid's pop-up recomputes the
// lunar dates.

#include "core/kit/TxListForm.h"
#include "core/tables/DataSet.h"
#include "ledgers/planner/YearRecords.h"

#include <QList>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TxEdit;

namespace qb::kit {
class TxDBGrid;
}

namespace qb::ledgers {

class TFormYearMain : public kit::TxListForm {
    Q_OBJECT
  public:
    explicit TFormYearMain(QWidget* parent = nullptr);
    ~TFormYearMain() override;

    int Year() const { return m_year; }
    // Opens the year's table (made when missing) and seeks `date` when not blank.
    void OpenYear(const QString& date = QString());
    void SetYear(int year);
    tables::DataSet& Table() { return m_table; }
    tables::DataSet& Events() { return m_events; }

    // Files one line of the yearly import in its day (the day row is made
    // with the lunar date when missing); nothing for a day outside the year.
    void AddEventLine(const QString& solar, const QString& lunar, const QString& note, const QString& person,
                      const QString& content);

    // What the buttons and the pop-up item do.
    void AddDay();
    void PickCalendar();
    void ImportEvents();
    void MonthEvent();
    void ExportExcel();
    void RecomputeLunar();
    // Leaving a time box, leaving a text box.
    void TimeLeft(int slot);
    void TextLeft();

    QLabel* LabelYear = nullptr;
    QLabel* LabelCount = nullptr;
    kit::TxDBGrid* DBGrid1 = nullptr;
    QGroupBox* GroupBoxDay = nullptr; // "금일일정(MM월DD일)"
    QList<TxEdit*> xEditH;            // xEditH01 .. xEditH30
    QList<TxEdit*> xEditT;            // xEditT01 .. xEditT30
    QPlainTextEdit* MemoYear = nullptr;

    QPushButton* ButtonPrevYear = nullptr;   // "이전해"
    QPushButton* ButtonNextYear = nullptr;   // "다음해"
    QPushButton* ButtonThisYear = nullptr;   // "올해"
    QPushButton* ButtonCalendar = nullptr;   // "달력"
    QPushButton* ButtonAdd = nullptr;        // "일자추가[F2]"
    QPushButton* ButtonDelete = nullptr;     // "일자삭제[F4]"
    QPushButton* ButtonImport = nullptr;     // "행사등록"
    QPushButton* ButtonMonth = nullptr;      // "월간행사"
    QPushButton* ButtonExcel = nullptr;      // "엑셀저장"
    QPushButton* ButtonMemoSave = nullptr;   // "메모저장"
    QPushButton* ButtonMemoCancel = nullptr; // "저장취소"
    QPushButton* ButtonClose = nullptr;      // "완료[Esc]"

    // Asked before a day whose slots hold input not stored is left.
    static QString unsavedDayQuestion();

  protected:
    void OpenTables() override;
    void CloseTables() override;
    void LoadEntry() override;
    void ClearEntry() override;
    void WriteEntry() override;
    QString DeleteQuestion() const override;
    void FormShow() override;
    bool eventFilter(QObject* obj, QEvent* e) override;

  private:
    void buildDay();
    void buildButtons();
    void layOut(QWidget* navigator);
    bool hasDay() const;
    QString memoText() const;
    void refreshAt(qint64 recNo);
    // The day's slots read afresh into the boxes, kept as what they show.
    void showSlots();
    // The slots the user changed, written (sorted after a time box); false
    // when nothing was written.
    bool storeSlots(bool sort);
    // The slots as the boxes hold them now.
    QList<YearSlot> typedSlots() const;
    // Whether the day the boxes show may be left for the one now current: yes
    // unless the boxes hold input that was not stored (a save refused and
    // answered "아니오") and the user keeps it, in which case the day shown
    // becomes current again.
    bool leaveDay();


    tables::DataSet m_table;
    tables::DataSet m_events;
    QString m_dataFolder;
    int m_year = 0;
    QList<YearSlot> m_shownSlots; // what the slot boxes show, as read
    QList<YearSlot> m_boxesShown; // and as the boxes took it
    qint64 m_slotsDay = 0;        // the record of the day the boxes show
};

} // namespace qb::ledgers
