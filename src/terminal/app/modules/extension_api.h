/* The interface of an extension module, for its author. The terminal loads every module_*.so of its installation at
   start-up, and calls these six functions on its UI thread. Texts are GBK; paths are in the file system's encoding. */
#pragma once

#include <stdint.h>

#define KQVWEXTGN_API __attribute__((visibility("default")))

#ifdef __cplusplus
class QWidget;
extern "C" {
#else
typedef struct QWidget QWidget;
#endif

struct ext_module_info {
    char name[32]; /* for the menu */
};

/* The requests. `code` and `market` name a security, where one is needed. */
enum {
    EXT_SHOW_INTRADAY = 11,
    EXT_SHOW_KLINE = 12,
    EXT_CHOOSE_STOCK = 13, /* the user picks a security, which is then shown */
    EXT_OFFER_STOCKS = 14, /* for a sector of the user's choice; the data lists them as calc_code */
    EXT_COMMAND = 15,      /* the data is a web address, or what could be typed into the keyboard spirit */
    EXT_IS_OWN_STOCK = 31,
    EXT_ADD_OWN_STOCK = 32
};

/* NOLINTNEXTLINE(modernize-use-using): the header is plain C */
typedef int32_t (*ext_request_fn)(const char* code, int16_t market, const char* data, int32_t length, int32_t request,
                                  int32_t reserved, intptr_t extra);
/* Each output may be null; `name` has 17 bytes. */
/* NOLINTNEXTLINE(modernize-use-using): the header is plain C */
typedef int32_t (*ext_stock_info_fn)(const char* code, int16_t market, char* name, float* last, float* prevClose);

/* At start-up. */
KQVWEXTGN_API void KQVWEXTGN_GetModuleInfo(struct ext_module_info* info);
/* These two when the user first opens the module. Returns 0 when it cannot run. */
KQVWEXTGN_API void KQVWEXTGN_RegisterCallBack(ext_request_fn request, ext_stock_info_fn stockInfo);
KQVWEXTGN_API int KQVWEXTGN_InitModule(const char* homeDir, const char* userDir);
/* Puts the module's windows into `host`, which owns them. A closed view takes them along, and the next has a new host.
 */
KQVWEXTGN_API void KQVWEXTGN_ShowModule(QWidget* host);
/* The host has changed its size. */
KQVWEXTGN_API void KQVWEXTGN_ArrangeWnd(QWidget* host);
/* At the end, after its hosts are gone. */
KQVWEXTGN_API void KQVWEXTGN_ExitModule(void);

#ifdef __cplusplus
}
#endif
