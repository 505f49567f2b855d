#include "terminal/transfer/package_update.h"

#include "platform/files.h"
#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/files/share_reform.h"
#include "terminal/core/files/unzip.h"
#include "terminal/quote_session/login/file_download.h"
#include "terminal/transfer/server_talk.h"
#include "terminal/workspace/group_data.h"

#include <QLabel>

namespace {

constexpr int kInfoPurpose = 126;
constexpr int kPartPurpose = 127;

class CDataUpdateDlg : public QDialog {
public:
    CDataUpdateDlg(const QString& status, QWidget* parent) : QDialog(parent), m_status(new QLabel(status))
    {
        setWindowTitle("更新数据");
        setModal(true);
        m_status->setMinimumWidth(300);
        auto* column = new QVBoxLayout(this);
        column->setSizeConstraint(QLayout::SetFixedSize);
        column->addWidget(m_status);
        column->addWidget(m_progress);
        column->addWidget(MakeButton("取消", this, &QDialog::reject), 0, Qt::AlignRight);
        connect(this, &QDialog::rejected, &m_talk, &ServerTalk::Stop);
    }

    bool Update(const QString& name)
    {
        using enum CFileDownload::Result;
        show();
        const QString path = HqCachePath(name);
        const CFileDownload::Result result = Download(name, path);
        const bool unpacked = result != Updated || Unpack(path);
        EndPackageRenewal(path);
        switch (result) {
        case Absent:
        case Current: return true;
        case Updated: return unpacked;
        case NotWritten: return false;
        case Damaged:
        case Unfinished: break;
        }
        if (!m_talk.IsStopped())
            ShowMessageBox("更新数据失败,没有收到完整的数据!");
        return false;
    }

private:
    CFileDownload::Result Download(const QString& name, const QString& path)
    {
        CFileDownload download(name, path);
        auto result = CFileDownload::Result::Unfinished;
        while (m_talk.Ask(
                   download.IsFetchingParts() ? kPartPurpose : kInfoPurpose, [&] { return download.RequestNext(); },
                   [&] { result = download.ReadAnswer(); }) &&
               result == CFileDownload::Result::Unfinished) {
            // The opening text stays until the first part has come.
            if (download.Received() > 0)
                m_status->setText(Format("更新数据%3d%%", download.Percent()));
            m_progress->SetRange(0, download.Size());
            m_progress->SetPos(download.Received());
        }
        return result;
    }

    bool Unpack(const QString& path)
    {
        m_status->setText("正在处理信息...");
        m_status->repaint();
        if (UnzipToFolder(path, HqCachePath({})).complete)
            return true;
        RemoveFile(path); // or the next update would take it for current
        ShowMessageBox("更新数据失败,数据包无法解开!");
        return false;
    }

    QLabel* m_status;
    CColorProgressCtrl* m_progress = new CColorProgressCtrl;
    ServerTalk m_talk{SerialOwner::PackageUpdateDialog};
};

} // namespace

bool UpdateDataPackage(DataPackage package, QWidget* parent)
{
    if (package == DataPackage::StockGroups)
        return g_packagesUpdated = CDataUpdateDlg("正在更新趋势导航信息...", parent).Update("vora.zip");
    const bool current = CDataUpdateDlg("正在更新股改信息数据...", parent).Update("ggdata.zip");
    LoadShareReformData();
    return current;
}
