// What "数据导出" asks of a chart or a list of trades.
#pragma once

#include <QString>

#include <functional>

class TextExporter {
public:
    // Calls `written` once the file is there, which may be after further answers. Tells the user of a failure.
    virtual void StartTextExport(const QString& path, std::function<void()> written) = 0;

protected:
    ~TextExporter() = default;
};

// For after an export, by how the writing went.
void OfferExportedFile(const QString& path);
void ReportExportFailure();
