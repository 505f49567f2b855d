// Unpacks the packages that the servers deliver.
#pragma once

#include <QString>

struct UnzipResult {
    bool complete = false; // every entry was written; if not, those that were stay
    // Whether these were written, which the caller then installs.
    bool hasTradeConfig = false; // embwt.cfg
    bool hasHostList = false;    // newhost.lst
};

// Writes only plain files, only beneath the folder, and replaces a file only by one whose CRC is right.
UnzipResult UnzipToFolder(const QString& archivePath, const QString& folder);

bool IsZipFileName(const QString& name);

// A package counts as current by its file alone, so none may stay half unpacked after a crash. A mark lies beside a
// package from just before a new one replaces it until that one is unpacked; a package with its mark is not current.
void MarkPackageRenewal(const QString& archivePath);
bool IsPackageRenewalUnfinished(const QString& archivePath);
// Once the package is unpacked, or was left as it was.
void EndPackageRenewal(const QString& archivePath);
