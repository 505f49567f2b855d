#include "terminal/workspace/text_export.h"

#include "platform/desktop.h"
#include "platform/files.h"
#include "terminal/core/common/message_box.h"

void OfferExportedFile(const QString& path)
{
    if (ShowMessageBox("导出成功,是否打开此文件?", PromptIcon::Question, PromptButtons::OkCancel) == Button::Ok)
        OpenFile(path);
}

void ReportExportFailure()
{
    ShowMessageBox("文件创建错误!\n" + FileErrorText());
}
