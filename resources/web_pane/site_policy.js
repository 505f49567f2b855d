// Declares, before the document's own scripts run, a policy that lets it load nothing but from the pane's site, which
// the document's loader checks before it follows a redirect. The sources are the site's, as the pane gives them.
function kqvKeepToSite(sources) {
    if (location.protocol !== 'http:' && location.protocol !== 'https:')
        return;
    // A frame's navigation, redirects and all, is asked about as any other, and told.
    var policy = 'default-src ' + sources.join(' ') + " 'unsafe-inline' 'unsafe-eval' data: blob:; frame-src * data: blob:";
    function place() {
        if (!document.head)
            return false;
        var meta = document.createElement('meta');
        meta.httpEquiv = 'Content-Security-Policy';
        meta.content = policy;
        document.head.insertBefore(meta, document.head.firstChild);
        return true;
    }
    if (!place()) {
        var watch = new MutationObserver(function () {
            if (place())
                watch.disconnect();
        });
        watch.observe(document, {childList: true, subtree: true});
    }
}
