#pragma once
// TFormZNPass21 (" 로그인 - 사용자 등록(ID/Password)"): the list of up to 30
// users with ID, password and eight switches in ZNPASS21.DBF of the data
// folder (encrypted by the engine), and two switches of the shared
// <data>\LOG\ZNUSER.INI [PASS]: PassNoUse, the login switch that xPassNoUse
// reads for every PC, and SeekLogOk. Nothing else in the program reads the
// users or SeekLogOk: they are stored and shown again.
//
// Row 1 is the administrator: its name and switches are fixed ("전산관리자",
// every right, enabled) whatever the table holds. "확인[F12]" (F12 from any
// box) stores the switches and the rows, one record per row in row order
// (30 records), and closes with result 1; it is enabled only with the
// administrator right (xRightSup).
//
// Two PCs may have the window open at once. The rows are kept as read when
// they were shown, and a store writes only the rows that differ from them,
// each checked under its lock against what was shown: a row another PC
// changed, or rows it added, since then stop the store before anything is
// written, with the kit's stale-save message ("예" shows the stored rows,
// "아니오" keeps the input).

#include "core/tables/DataSet.h"
#include "core/kit/TxForm.h"

#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TxEdit;

class TFormZNPass21 : public qb::kit::TxForm {
    Q_OBJECT

  public:
    static constexpr int ResultOK = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int RowCount = 30;
    // The clickable cells of a row, in column order: add, change, delete,
    // print, money, transfer, administrator (each "가능" or "불가") and
    // enabled ("사용" or "중지").
    static constexpr int CellCount = 8;
    enum Cell { Add, Rep, Del, Prt, Cos, CMS, Sup, Ena };

    // One user as the window holds it.
    struct tUserRec {
        QString UserName;
        QString UserID;
        QString UserPass;
        std::array<QString, CellCount> Cells;
    };

    explicit TFormZNPass21(QWidget* parent = nullptr);
    ~TFormZNPass21() override;

    // Fills the rows and the two check boxes from the table and ZNUSER.INI;
    // what was read is the start of the change.
    void LoadUsers();
    // Stores the two switches and the rows that differ from what was read,
    // as the screen shows them (see above); kit::RecordChanged or
    // kit::RecordDeleted, with nothing written, when another PC changed them.
    void StoreUsers();

    // A cell's font colour ($BBGGRR): blue for "가능" and "사용", red otherwise.
    static quint32 RightColor(const QString& text);
    // The table's field of each cell, in column order.
    static QString CellField(int cell);

    std::array<tUserRec, RowCount> Users;

    std::array<TxEdit*, RowCount> xEditUserName{};
    std::array<TxEdit*, RowCount> xEditUserID{};
    std::array<TxEdit*, RowCount> xEditUserPass{};
    // StaticTextAdd01 ... StaticTextEna30: [row][cell].
    std::array<std::array<QLabel*, CellCount>, RowCount> StaticText{};
    QCheckBox* CheckBoxNoUse = nullptr;
    QCheckBox* CheckBoxSeekLogOk = nullptr;
    QPushButton* ButtonOK = nullptr;     // "확인[F12]"
    QPushButton* ButtonCancel = nullptr; // "취소[Esc]"

    // What a click on a cell does (rows 2 to 30; row 1 ignores clicks).
    void ToggleCell(int row, int cell);

    // Sizes the window to the screen: all thirty rows where they fit, else
    // the rows scroll, so that the buttons are always on the screen; centred.
    void FitScreen();

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    QScrollArea* m_rows = nullptr;
    void SetCell(int row, int cell, const QString& text);
    // "확인[F12]": stores and closes; on another PC's change asks first.
    void OkClick();
    // The rows as the screen would store them.
    std::array<tUserRec, RowCount> screenRows() const;

    // The rows as read when shown (defaults past the table's records) and
    // the table's records then.
    std::array<tUserRec, RowCount> m_read;
    qint64 m_readCount = 0;

    qb::tables::DataSet m_table;
};
