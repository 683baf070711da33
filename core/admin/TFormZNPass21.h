#pragma once
// TFormZNPass21 (" 로그인 - 사용자 등록(ID/Password)"): the list of up to 30
// users with ID, password and eight switches in ZNPASS21.DBF of the data
// folder (encrypted by the engine), and two switches of the shared
// <data>\LOG\ZNUSER.INI [PASS]: PassNoUse, the login switch that xPassNoUse
// reads for every PC, and SeekLogOk. Nothing else in the program reads the
// users or SeekLogOk: they are stored and shown again.
//
// Row 1 is the administrator: its name and switches are fixed ("전산관리자",
// every right, enabled) whatever the table holds. "확인[F12]" stores the
// switches and the 30 rows, one record per row in row order, and closes with
// result 1; it is enabled only with the administrator right (xRightSup).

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

    // Fills the rows and the two check boxes from the table and ZNUSER.INI.
    void LoadUsers();
    // Stores the two switches and the 30 rows as the screen shows them.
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

    qb::tables::DataSet m_table;
};
