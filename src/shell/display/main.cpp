// kqv-display: whether the display that DISPLAY names can be opened, as any X client of this user opens it: through
// its address of whatever family, with the authorization that XAUTHORITY (or ~/.Xauthority) holds for it. The
// launcher asks it before a start, so that a display that cannot be opened is refused in words the user can read,
// and any display that can is left to the program.
//
//     kqv-display      exits 0 when the display opens, 1 when it does not

#include <xcb/xcb.h>

int main()
{
    xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened ? 0 : 1;
}
