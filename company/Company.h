#pragma once
// What the company part offers the program block and the layers below it.
// The program block calls install() once at start, after creating its
// windows: the customer register then reaches the memo search through
// core/registers/xMemoScan.h. The openers below are what the block hands to the cards
// and order windows as their links.

#include <QString>

class QWidget;
class TFormCorpMain;
struct TCorpMemberArgs;
struct TSaupDefaults;

namespace qb::company {

// Installs the runner of the memo search (xShowMemoScan): the memo search of
// the run, when the program has one, set to the owners asked for and shown;
// the opener of the owners' pictures (core/requests/xOwnerPictures.h); and links the
// company card of the run (linkCorpCard) when it has one.
void install();
// Sets the card's links to the windows of this library (sort, all-records
// view, card print, the company's transactions, employees, other details,
// serial numbers and related persons), keeping the others.
void linkCorpCard(TFormCorpMain& card);

// An empty card has no owner: for a blank owner number nothing opens.
// The business registration of an owner (TFormZNSaup), modal.
void OpenBusinessInfo(QWidget* owner, const TSaupDefaults& defaults);
// The documents of an owner (TFormZNDoc), modal.
void OpenDocuments(QWidget* owner, const QString& ownerKey, const QString& ownerName);
// The picture window of the run on an owner: shown (or brought to the front)
// with the owner's lines and picture. False when the program has none or
// the number is blank.
bool ShowOwnerImage(const QString& imageNo, const QString& name, const QString& address, const QString& detail);
// The transactions of a company (TFormZNLstMain), modal; number as stored.
void OpenTransactions(QWidget* owner, const QString& number, const QString& name);

// The sub-ledgers of a company, modal; nothing opens for a blank number.
// The employees (TFormZNCorpMember).
void OpenMembers(QWidget* owner, const TCorpMemberArgs& args);
// The other details (TFormZNCom) under the number + "C".
void OpenOtherDetails(QWidget* owner, const QString& corpKey, const QString& corpName);
// The related persons (TFormZNRelMain) under the number + "C".
void OpenRelations(QWidget* owner, const QString& relKey);

} // namespace qb::company
