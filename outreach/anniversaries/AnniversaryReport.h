#pragma once
// The anniversary report of the anniversary list in its long (TZNPrt04,
// template znprt#04.txt) and short layout (TZNPrt05, znprt#05.txt), and the
// report options kept in <program>\LOG\DMMakePSet.INI [DMMakePSet].

#include <QString>
#include <QStringList>

namespace qb::tables {
class DataSet;
}

namespace qb::outreach {

struct TDMReportOptions {
    QString TemplateName = QStringLiteral("ZNPRT#05"); // "ZNPRT#04" the long layout
    QString TitleOK = QStringLiteral("N");              // "Y": Title replaces the default title
    QString Title;
    QString NoRange = QStringLiteral("N"); // "Y": no range after the title
    QString NoLine = QStringLiteral("N");  // "Y": no separator between records
};

// The stored options; the title defaults to `defaultTitle`. Saving answers
// false when the file cannot be written; DMReportOptionsFile names it.
TDMReportOptions LoadDMReportOptions(const QString& defaultTitle);
[[nodiscard]] bool SaveDMReportOptions(const TDMReportOptions& options);
QString DMReportOptionsFile();

// The report's title: the entered title or "기념일현황", with the range text
// in brackets unless the options leave it out or there is none.
QString DMReportTitle(const TDMReportOptions& options, const QString& rangeText);

// A report over the data set as it stands (its filter, order and current row).
class TZNPrtAnniversary {
  public:
    virtual ~TZNPrtAnniversary() = default;
    qb::tables::DataSet* Table = nullptr;
    bool NoRangeDefault = false; // the print dialog preselects no range
    QString NoLine = QStringLiteral("N");
    void Execute(const QString& title);

  protected:
    struct Shape {
        const char* jobName;
        const char* fileName;
        int headerLines;
        int separatorLine;
        QList<int> recordLines;
        QList<int> footLines;
        int lastValue; // the record values the layout shows: .SEQ up to this index
    };
    explicit TZNPrtAnniversary(Shape shape) : m_shape(std::move(shape)) {}

  private:
    Shape m_shape;
};

class TZNPrt04 : public TZNPrtAnniversary {
  public:
    TZNPrt04();
};

class TZNPrt05 : public TZNPrtAnniversary {
  public:
    TZNPrt05();
};

// The report of the list: the layout the options name, over `rows`.
void PrintAnniversaries(qb::tables::DataSet& rows, const TDMReportOptions& options, const QString& title);

} // namespace qb::outreach
