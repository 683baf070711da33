#pragma once
// TxZipCode (unit uZipSeek): a caller's handle on the address search. The
// caller creates one, calls one operation, reads the fields when it answers
// true and frees it.
//
// Road names come from <program>\ZIPCODE\ZIPCODE.DBF, lot numbers from
// POSTCODE.DBF; when the table asked for is not there Seek and SeekCode tell
// the user how to load the postcodes and answer false.

#include <QString>

class TxZipCode {
  public:
    bool RoadName = false;
    QString PostCode;
    QString Address;
    QString Detail;
    QString AreaCode;

    // The search window on the road-name or lot-number tab, searching `word`
    // at once when it is not blank. Detail becomes the window's detail.
    bool Seek(const QString& word, const QString& detail, bool roadName);
    // A postcode of 7 characters or of five digits is looked up without a window; a blank one
    // (or "-") opens the window empty, any other the window searching it.
    // Detail is always the caller's detail; `address` is not used.
    bool SeekCode(const QString& postCode, const QString& address, const QString& detail, bool roadName);
    // The window with an empty search: the chosen row's record number, 0 when cancelled.
    qint64 SeekRecord(bool roadName);

    // ZIPCODE.DBF lies in the program's ZIPCODE folder.
    static bool RoadTableInstalled();
    // The table the search reads is there (ZIPCODE.DBF for road names,
    // POSTCODE.DBF for lot numbers); otherwise the user is told that the
    // postcodes are not loaded and how to load them, and the answer is false.
    static bool TableReady(bool roadName);
    // What the user is told then.
    static QString NotLoadedText(bool roadName);
    // Makes an empty ZIPCODE.DBF in the program's ZIPCODE folder to import
    // the postal files into; a table there is left alone.
    static void CreateRoadTable();

  private:
    // The search window for `word`; the choice into the fields, Detail the
    // caller's (keepDetail) or the window's.
    bool choose(const QString& word, const QString& detail, bool roadName, bool keepDetail);
};
