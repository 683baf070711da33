#pragma once
// Owner pictures (<data>\IMAGE) for windows outside the company part. The
// caller pop-up shows, edits and saves a customer's or company's picture only
// through the picture window's own reading, editor hand-off and save; the
// company part installs the opener when the program starts
// (qb::company::install). Without an installed opener there are no pictures:
// a window then hides its picture area and disables its editing.

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

// One owner's picture, read from its file when opened.
class TOwnerPicture {
  public:
    virtual ~TOwnerPicture() = default;
    // The picture: as read, or as the editor last saved it after Edit().
    virtual QImage Picture() = 0;
    // Shown fitted to its box (the owner's [STAT]), else unscaled and clipped.
    virtual bool Fitted() = 0;
    // Hands the picture to the desktop's picture editor.
    virtual void Edit() = 0;
    // Writes the picture back to the owner's file; false when it could not
    // (the user was told).
    virtual bool Save() = 0;
    // Drops an edit and reads the file again.
    virtual void Reload() = 0;
};

// The picture of an owner number as the picture window names it (a
// customer's number, "C" + a company's); null when the owner has no file.
using TOwnerPictureOpener = std::function<std::unique_ptr<TOwnerPicture>(const QString& imageNo)>;

// Installs the opener; returns the one it replaces (an empty one removes it).
TOwnerPictureOpener setOwnerPictureOpener(TOwnerPictureOpener opener);
bool xOwnerPicturesReady();
// Null without an installed opener or without the owner's file.
std::unique_ptr<TOwnerPicture> xOpenOwnerPicture(const QString& imageNo);
