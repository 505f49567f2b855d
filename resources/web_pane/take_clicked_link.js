// The link that the user clicked last in the main frame, once: see link_watch.js.
(function () {
    var link = kqvClickedLink;
    kqvClickedLink = null;
    return link && !link.click.defaultPrevented ? link.href : null;
})();
