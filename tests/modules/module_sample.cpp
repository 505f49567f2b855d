// A small extension module: it names a security and its price, and has a button that asks for its chart.

#include "terminal/app/modules/extension_api.h"

#include <QFile>
#include <QPushButton>

namespace {

ext_request_fn sendRequest = nullptr;
ext_stock_info_fn getStockInfo = nullptr;
QByteArray userDirectory;

} // namespace

void KQVWEXTGN_GetModuleInfo(ext_module_info* info)
{
    qstrcpy(info->name, "Sample");
}

void KQVWEXTGN_RegisterCallBack(ext_request_fn request, ext_stock_info_fn stockInfo)
{
    sendRequest = request;
    getStockInfo = stockInfo;
}

int KQVWEXTGN_InitModule(const char*, const char* userDir)
{
    userDirectory = userDir;
    return 1;
}

void KQVWEXTGN_ShowModule(QWidget* host)
{
    float prevClose = 0;
    getStockInfo("600000", 1, nullptr, nullptr, &prevClose);
    auto* button = new QPushButton(QString::number(prevClose, 'f', 2), host);
    button->setObjectName("sampleButton");
    QObject::connect(button, &QPushButton::clicked, [] { sendRequest("600000", 1, nullptr, 0, EXT_SHOW_KLINE, 0, 0); });
}

void KQVWEXTGN_ArrangeWnd(QWidget* host)
{
    host->findChild<QPushButton*>()->setGeometry(host->rect());
}

void KQVWEXTGN_ExitModule()
{
    QFile(QFile::decodeName(userDirectory) + "sample_exited").open(QIODevice::WriteOnly);
}
