// The engine tells a navigation that a script starts from one that a click starts: both are "link clicked". So a
// script of our own, in a world of its own that the page's scripts cannot see or change, notes the link that the
// user clicked last in the main frame, if it shows there, and the page asks it afterwards. A click is the user's when
// it is trusted (the page did not make it) and comes from the pointer, or from a key on the link that the user's own
// Tab moved to: a page may put the focus on a link of its choice, also from a listener of the focus that the Tab
// moves (a blur of the field that it leaves, a focus of the element that it reaches), and Enter would then click it.
// A click whose default the page prevented led nowhere, so a navigation to its link afterwards is the script's. A
// user's click on a link that shows in a frame, from a frame's document or aimed at one by its target, is told to the
// pane at once, so that it can say what it refused. The watch also stops every link and form to another scheme than
// http and https, in every frame, which the engine would run ("javascript:") or drop without a word ("file:" from a
// page of the net), and says so on the console, under a mark that the page cannot know. A local page keeps its links
// to local files, which the engine asks about: WebPane keeps them to the page's folder. A document that the page
// opens again and writes (document.open) loses its listeners, so the watch puts them back as soon as it sees the new
// content.
var kqvClickedLink = null;
function kqvWatchLinks(mark) {
    var userFocused = null;
    var tabbing = null;
    var tabFocus = [];
    function parse(address) {
        try {
            return new URL(address, document.baseURI);
        } catch (error) {
            return null;
        }
    }
    // HTML links have their address as text, SVG ones as an animated value.
    function linkOf(node) {
        var tag = typeof node.tagName === 'string' ? node.tagName.toUpperCase() : '';
        if (tag !== 'A' && tag !== 'AREA')
            return undefined;
        var href = node.getAttribute('href');
        if (href === null)
            href = node.getAttributeNS('http://www.w3.org/1999/xlink', 'href');
        return href === null ? null : parse(href);
    }
    // Whether the page's own scheme would lead there: true when it was stopped.
    function stop(event, url, what) {
        var scheme = url ? url.protocol : '';
        if (scheme === 'http:' || scheme === 'https:' || (scheme === 'file:' && location.protocol === 'file:'))
            return false;
        event.preventDefault();
        console.info(mark + what + ' ' + (url && scheme !== 'javascript:' ? url.href : 'javascript:'));
        return true;
    }
    // A link shows in the window of its document, unless its target names a frame.
    function showsHere(link) {
        var target = link.getAttribute('target');
        if (target === null) {
            var base = document.querySelector('base[target]');
            target = base ? base.getAttribute('target') : '';
        }
        return ['', '_self', '_top', '_parent', '_blank'].indexOf(target.toLowerCase()) >= 0;
    }
    function watch(event) {
        var path = event.composedPath();
        for (var i = 0; i < path.length; ++i) {
            var url = linkOf(path[i]);
            if (url === undefined)
                continue;
            kqvClickedLink = null;
            if (url === null || stop(event, url, 'link') || !event.isTrusted ||
                !(event.detail > 0 || path[i] === userFocused))
                return;
            if (window === window.top && showsHere(path[i]))
                kqvClickedLink = {href: url.href, click: event};
            else
                console.info(mark + 'frame-link ' + url.href);
            return;
        }
    }
    function watchForm(event) {
        var button = event.submitter;
        var action = button ? button.getAttribute('formaction') : null;
        if (action === null)
            action = event.target.getAttribute('action') || '';
        stop(event, parse(action), 'form');
    }
    // The focus that a Tab moves comes once its key has been dispatched whole and not prevented, and none of the
    // focus events that it brings comes while another is still being dispatched: that one a listener of the page
    // moved. What the page focuses at any other time is its choice.
    function watchKeys(event) {
        if (!event.isTrusted || event.key !== 'Tab')
            return;
        tabbing = event;
        tabFocus = [];
        setTimeout(function () { tabbing = null; });
    }
    function watchFocus(event) {
        var nested = tabFocus.some(function (earlier) { return earlier.eventPhase !== 0; });
        if (nested) {
            userFocused = null;
            tabbing = null;
        }
        if (!tabbing)
            return;
        if (tabbing.eventPhase !== 0 || tabbing.defaultPrevented) {
            tabbing = null;
            return;
        }
        tabFocus.push(event);
        if (event.type === 'focusin') {
            userFocused = event.composedPath()[0];
            tabbing = null;
        }
    }
    // What the site's policy held: of a redirect, the address that was redirected.
    function watchPolicy(event) {
        console.info(mark + 'refused ' + event.blockedURI);
    }
    function listen() {
        window.addEventListener('securitypolicyviolation', watchPolicy, true);
        window.addEventListener('click', watch, true);
        window.addEventListener('auxclick', watch, true);
        window.addEventListener('submit', watchForm, true);
        window.addEventListener('keydown', watchKeys, true);
        ['blur', 'focusout', 'focus', 'focusin'].forEach(function (type) {
            window.addEventListener(type, watchFocus, true);
        });
    }
    listen();
    new MutationObserver(listen).observe(document, {childList: true});
}
