/* The interface of the trading library qx.so, for the author of a host program.

   The host is a Qt 6 Widgets program. It loads the library, finds these fifteen functions by name, and calls them on
   its UI thread while its QApplication exists, in this order:

       QX_Init_Environment    once
       QX_RegisterCallBack    optional, and at any time
       QX_Login               and again for another login
       QX_CreateAll
       QX_ArrangeWnd          to show the trading area, and whenever the host's view changes size
       QX_PreTransMsg         for every event
       QX_BeforeHideWT        before the host hides the trading area
       QX_Uninit              last

   Do not unload the library afterwards: Qt may still point into it. Texts are GBK and end in a NUL; paths are in the
   file system's encoding. Functions that show a dialog run the event loop until it closes. */
#pragma once

#include "trading/session/host_api.h"

#include <stdint.h>

#define QX_API __attribute__((visibility("default")))

#ifdef __cplusplus
class QEvent;
class QObject;
class QWidget;
extern "C" {
#else
typedef struct QEvent QEvent;
typedef struct QObject QObject;
typedef struct QWidget QWidget;
#endif

/* One account for QX_Login: 126 bytes. */
#pragma pack(push, 1)
struct login_record {
    int16_t accountType; /* 8 fund account, 9 customer number, 0-3 a shareholder account, 25 bank account */
    char bankKeys[3][8]; /* the three codes of a bank of embwt.cfg; empty for none */
    char account[31];
    char password[31];
    uint8_t securityMode;  /* 1 none, 2 pass phrase, 4 certificate */
    char secondSecret[31]; /* the pass phrase, or the certificate's password */
    char branchCode[6];    /* needs no NUL when full */
};
#pragma pack(pop)

/* An event as the host's application-wide event filter sees it. */
struct qx_message {
    QObject* receiver;
    QEvent* event;
};

/* The buffer of QX_GetClientInfo: 576 bytes. */
struct qx_client_info {
    char productTitle[256];
    char branchName[256];
    char customerLine[64]; /* the customer's name, unless hidden, and the hint of an automatic exit */
};

/* The bits of QX_GetJyStatus. */
enum { QX_LOGGED_IN = 1, QX_LOCKED = 2, QX_ANSWER_PENDING = 4 };

/* The types of QX_DoLevin. */
enum { QX_QUICK_BUY = 0, QX_QUICK_SELL = 1, QX_BUY_PAGE = 2, QX_SELL_PAGE = 3, QX_CANCEL_LIST = 4 };

/* The least sizes of the text buffers. */
enum { QX_BUILD_SIZE = 32, QX_HOST_SIZE = 51, QX_TEXT_SIZE = 256 };

/* `homeDir` is the installation, and `userDir` takes all that the library writes. With `shellMode` 1 the library
   asks for the account in its own login dialog; with 0 the host hands it over. Returns 1; or 0, after telling the
   user, when the library cannot run, and then the host must not go on. */
QX_API int QX_Init_Environment(const char* brokerId, const char* homeDir, const char* userDir,
                               const char* connectCfgPath, int shellMode);

/* Closes every account. Safe while the library waits for an answer: that request gives up. Returns 1. */
QX_API int QX_Uninit(void);

/* `build` has QX_BUILD_SIZE bytes. Either may be null. Needs no QX_Init_Environment. */
QX_API void QX_GetVersion(float* version, char* build);

/* Either may be null. Without `quoteFn` the library calculates limit prices itself. */
QX_API void QX_RegisterCallBack(host_quote_fn quoteFn, host_event_fn eventFn);

/* Leaves any earlier login, and logs in: in shell mode by the login dialog, otherwise from the first of `count`
   login_record entries, which the host may wipe afterwards. `mode` is reserved. In shell mode an `owner` makes it a
   verification, which accepts only the centre of this installation's broker. Returns 1 when logged in, else 0. */
QX_API int QX_Login(short mode, short count, const char* records, QWidget* owner);

/* Why the last QX_Login ended as it did. `buffer` has QX_TEXT_SIZE bytes. */
QX_API void QX_GetLoginRet(char* buffer);

/* Creates the trading window as a child of `hostWindow`, not yet shown. When the library wants the host to close, it
   posts `hostCloseMsg` to that window. Returns 1, or 0 on failure. */
QX_API int QX_CreateAll(QWidget* hostWindow, unsigned hostCloseMsg);

/* Shows the trading window over the whole host window; with `shrink` 1, but for 20 pixels at the bottom. */
QX_API void QX_ArrangeWnd(int shrink);

/* Returns 1 when the trading window has taken the event, which the host must then drop. */
QX_API int QX_PreTransMsg(const struct qx_message* message);

/* Closes the on-screen keyboard, and locks the trading area when the user has asked for that. */
QX_API void QX_BeforeHideWT(void);

/* The main account's status bits, and the centre in use. `hostAddress` has QX_HOST_SIZE bytes. Either may be null. */
QX_API int QX_GetJyStatus(char* hostAddress, int* port);

/* The current account's rights byte and client name. `*out` becomes 0; `text` has QX_TEXT_SIZE bytes. */
QX_API void QX_GetRightInfo(int* out, char* level, char* text);

/* Fills a qx_client_info for the host's title bar. */
QX_API void QX_GetClientInfo(char* buffer);

/* An order from the host's quote windows; `value` is reserved, and `quantity` may be 0. The two quick
   orders return 1 when the user confirmed; the pages return 0, as does a refusal, which the user is told. */
QX_API int QX_DoLevin(short type, int value, const char* code, const char* name, const char* price, int quantity);

/* `which` 1 runs the certificate manager. */
QX_API void QX_GetDlg(int which);

#ifdef __cplusplus
}
#endif
