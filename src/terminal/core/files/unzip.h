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
