#include "platform/web_pane.h"

#include "platform/desktop.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <unistd.h>

void PrepareForWebPanes()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The browser refuses to start its sandbox as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

WebPane::WebPane(QWidget* parent) : QWidget(parent)
{
    (new QVBoxLayout(this))->setContentsMargins({});
}

void WebPane::Navigate(const QUrl& address)
{
    if (!address.isLocalFile() && !IsWebAddress(address.toString()))
        return;
    m_address = address;
    m_loaded = false;
    if (isVisible())
        Load();
}

void WebPane::showEvent(QShowEvent*)
{
    if (!m_loaded)
        Load();
}

void WebPane::Load()
{
    if (!m_content) {
        QWidget* browser = CreateBrowser();
        m_content = browser ? browser : CreateApology();
        layout()->addWidget(m_content);
    }
    m_content->setProperty("url", m_address);
    m_loaded = true;
}

QWidget* WebPane::CreateBrowser()
{
    Module module(ProgramDirectory() + "webpane.so");
    auto* create = module.Find<QWidget*(QWidget*)>("KQV_CreateBrowser");
    return create ? create(this) : nullptr;
}

QWidget* WebPane::CreateApology()
{
    auto* open = new QPushButton("用系统浏览器打开");
    open->setObjectName("openInBrowser");
    connect(open, &QPushButton::clicked, this, [this] {
        m_address.isLocalFile() ? OpenFile(m_address.toLocalFile()) : OpenWebAddress(m_address.toString());
    });

    auto* apology = new QWidget(this);
    auto* column = new QVBoxLayout(apology);
    column->addStretch();
    column->addWidget(new QLabel("内置浏览器不可用,无法在此显示网页。"), 0, Qt::AlignHCenter);
    column->addWidget(open, 0, Qt::AlignHCenter);
    column->addStretch();
    return apology;
}
