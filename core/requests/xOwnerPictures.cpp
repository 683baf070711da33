// The entry of the owner pictures and its installed opener.
#include "core/requests/xOwnerPictures.h"

#include <utility>

namespace {

// Keeps the one installed picture opener and calls it to open an owner's picture, which then
// belongs to the caller.
TOwnerPictureOpener& installedPictureOpener() {
    static TOwnerPictureOpener opener;
    return opener;
}

} // namespace

TOwnerPictureOpener setOwnerPictureOpener(TOwnerPictureOpener opener) {
    return std::exchange(installedPictureOpener(), std::move(opener));
}

bool xOwnerPicturesReady() {
    return bool(installedPictureOpener());
}

std::unique_ptr<TOwnerPicture> xOpenOwnerPicture(const QString& imageNo) {
    // A copy, so the running opener stays alive if another is installed meanwhile.
    const TOwnerPictureOpener open = installedPictureOpener();
    return open ? open(imageNo) : nullptr;
}
