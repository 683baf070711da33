#pragma once
// The outreach windows that the cards open: an owner's anniversaries, an
// owner's received calls and the solar or lunar question. They lie in the
// outreach part of the program, above the cards' layers, so a card calls the
// entries below; the outreach part installs what runs them when the program
// starts (qb::outreach::install). Without an installed runner an entry does
// nothing and answers false: the card's button then stays disabled.

#include "core/main/xModuleHooks.h"

#include <QString>

#include <functional>

class QWidget;

// The owner of an anniversary window and the owners' table it copies the
// addressee data from (for customers: "M" + number, the name, OpenQBM, the
// number tag "QBM01" and FillGuestDMRecord).
struct TAnniversaryOwner {
    QString OwnerKey; // kind letter + number as stored
    QString OwnerName;
    TOpenMasterTableProc OpenMasterTable = nullptr;
    QString KeyField; // the owners' tag on which a number is found
    TFillDMRecordProc FillDMRecordHook;
};

// Shows the anniversary window of the owner modally (owner window `parent`)
// and returns when it closed.
using TAnniversaryRunner = std::function<void(QWidget* parent, const TAnniversaryOwner& owner)>;
// Shows the received calls of an owner modally: kind "M" a customer, "C" a
// company; the number as stored.
using TCallListRunner = std::function<void(QWidget* parent, const QString& kind, const QString& number)>;
// Asks whether a date is solar or lunar: true with "양", "음" or two blanks
// (unknown) when the user chose; false, with `answer` untouched, when cancelled.
using TSolarLunarChoice = std::function<bool(QWidget* parent, QString& answer)>;

// Install a runner; each returns the one it replaces (an empty one removes it).
TAnniversaryRunner setAnniversaryRunner(TAnniversaryRunner runner);
TCallListRunner setCallListRunner(TCallListRunner runner);
TSolarLunarChoice setSolarLunarChoice(TSolarLunarChoice choice);

// Whether each is installed.
bool xAnniversariesReady();
bool xCallsReady();

// Run the installed runner; false when none is installed.
bool xShowAnniversaries(QWidget* parent, const TAnniversaryOwner& owner);
bool xShowCalls(QWidget* parent, const QString& kind, const QString& number);
bool xChooseSolarLunar(QWidget* parent, QString& answer);
