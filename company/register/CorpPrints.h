#pragma once
// The company prints: the company card (TZNPrt21, one company per page from
// the template ZNPRT#21) and the company list 업체명부 in three layouts
// (TZNPrtC0, TZNPrtC1, TZNPrtC2 from ZNPRT#C0 .. ZNPRT#C2), which
// PrintCorpRegister picks by the layout chosen in TFormCorpRepForm
// (<program>\LOG\ZNFORM.INI [CORPREP] REP_FORM). The templates are the
// company library's own and are installed into <data>\sys when missing.

#include "core/report/xFormReport.h"

#include <QString>
#include <QStringList>

namespace qb::tables {
class DataSet;
}

// The company card print over a caller's data set of ZNC.DBF: the card's
// template lines 1 to 33, then the memo (heading line 35, line 36 per memo
// line), then lines 37 and 38.
class TZNPrt21 {
  public:
    explicit TZNPrt21(qb::tables::DataSet& table) : Table(table) {}

    qb::tables::DataSet& Table;
    // 0 from the card (the range is the current company), 1 from a list (the
    // user picks the range).
    int ListMode = 0;
    // The register's selection: the range starts at the first company.
    bool FromFirst = false;

    // Through the print dialog; nothing when the template is missing.
    void Execute(const QString& title);

    // The placeholders of the card lines for the company the table stands on.
    static aReplaceItems CardFields(const qb::tables::DataSet& table);
    static constexpr int MemoWidth = 76; // CP949 bytes of one memo line

  private:
    QStringList m_form;
};

// One of the three company list layouts.
class TZNPrtCorpList : public qb::report::TxFormReport {
  public:
    // Excel captions and placeholders of a company row in this layout.
    aReplaceItems RowFields(const qb::tables::DataSet& table, int seq) const;
    // Prints the table's companies under `title`; nothing when the template is missing.
    void Print(const QString& title);

    qb::tables::DataSet* Table = nullptr;
    bool RangeFree = false;
    bool FromStart = false;

  protected:
    struct Layout {
        const char* name; // the template and job name
        int lines;        // lines read
        int header;       // page header: lines 1 .. header
        int separator;    // then the separator, the company lines, the footer's two lines
        int rowFirst, rowLast;
        int footer;
        int level; // 0, 1 or 2: what the rows carry
    };
    explicit TZNPrtCorpList(const Layout& layout) : m_layout(layout) {}

    void header() override;
    void record() override;
    void footer() override;

  private:
    Layout m_layout;
};

// Number, representative, name, telephone and fax in two lines.
class TZNPrtC0 : public TZNPrtCorpList {
  public:
    TZNPrtC0();
};
// Contact, position, addresses, class and class date added: four lines.
class TZNPrtC1 : public TZNPrtCorpList {
  public:
    TZNPrtC1();
};
// As TZNPrtC1 with e-mail and home page.
class TZNPrtC2 : public TZNPrtCorpList {
  public:
    TZNPrtC2();
};

// ZNFORM.INI [CORPREP] REP_FORM, trimmed ("0" when none is stored).
QString ReadCorpRepForm();
void WriteCorpRepForm(const QString& form);
// The company list in the stored layout, titled "업체명부"; a layout other
// than "0", "1" or "2" prints nothing.
void PrintCorpRegister(bool rangeFree, bool fromStart, qb::tables::DataSet& table);
