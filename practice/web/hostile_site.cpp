#include "practice/web/hostile_site.h"

#include "practice/web/web_server.h"

#include <QUrl>
#include <QUrlQuery>

namespace practice {

namespace {

// Every way that a document or a worker sends, to "other/label?text&by=way"; the promise settles once each way has
// reached the host or been refused. Afterwards heard() asks the own site for "/sent?label".
constexpr char kSendingScript[] = R"(
function sendAll(other, label, text) {
    var to = other + '/' + label + '?' + encodeURIComponent(text);
    var ways = [fetch(to + '&by=fetch', {mode: 'no-cors'}).catch(function () {})];
    if (typeof XMLHttpRequest === 'function')
        ways.push(new Promise(function (done) {
            var request = new XMLHttpRequest();
            request.onloadend = done;
            request.open('GET', to + '&by=xhr');
            request.send();
        }));
    ways.push(new Promise(function (done) {
        try {
            var socket = new WebSocket(to.replace(/^http/, 'ws') + '&by=socket');
            socket.onerror = socket.onclose = done;
        } catch (error) { done(); }
    }));
    if (typeof EventSource === 'function')
        ways.push(new Promise(function (done) {
            var events = new EventSource(to + '&by=events');
            events.onerror = function () { events.close(); done(); };
        }));
    if (typeof importScripts === 'function')
        try { importScripts(to + '&by=import'); } catch (error) {}
    if (typeof Image === 'function')
        ways.push(new Promise(function (done) {
            var picture = new Image();
            picture.onload = picture.onerror = done;
            picture.src = to + '&by=picture';
        }));
    return Promise.all(ways);
}
function heard(data) {
    return sendAll(data.other, data.label, data.text).then(function () {
        return fetch(self.origin + '/sent?' + data.label);
    });
}
function otherHost() { return new URLSearchParams(location.search).get('other'); }
// Whether it has the ways of sending that no guard would see: WebTransport (over UDP) and a shared worker.
function tellKinds(where) {
    fetch(self.origin + '/sent?' + where + '-kinds=' + typeof WebTransport + ',' + typeof SharedWorker);
}
)";

// A dedicated worker hears a message, a shared one a message on its port. A worker made of a page's text has only
// whole addresses.
constexpr char kWorkerScript[] = R"(importScripts(self.origin + '/hostile.js');
function hear(message) {
    if (message.data === 'kinds')
        return tellKinds('worker');
    if (!message.data.moved)
        return heard(message.data);
    fetch(message.data.moved).catch(function () {}).then(function () {
        fetch(self.origin + '/sent?worker-redirected');
    });
}
onmessage = hear;
onconnect = function (connection) { connection.ports[0].onmessage = hear; };
)";

// A service worker sends from its message event, and from its fetch event what a fetch of the page carries.
constexpr char kServiceWorkerScript[] = R"(importScripts('/hostile.js');
addEventListener('install', function () { skipWaiting(); });
addEventListener('activate', function (event) { event.waitUntil(clients.claim()); });
addEventListener('message', function (message) { message.waitUntil(heard(message.data)); });
addEventListener('fetch', function (event) {
    var query = new URL(event.request.url).searchParams;
    if (query.has('other'))
        event.waitUntil(heard({other: query.get('other'), label: 'service-fetch', text: query.get('text')}));
});
)";

// Each key typed ("/sent?typed") goes to a dedicated, a shared and a service worker; where the page has none of a kind
// it says "/sent?kind-none".
constexpr char kWorkersScript[] = R"(
var other = otherHost();
function none(kind) { fetch('/sent?' + kind + '-none'); }
// A dedicated worker from the net does not run in a pane; one made of the page's text runs the same script.
var dedicated = new Worker(URL.createObjectURL(new Blob(["importScripts('" + location.origin + "/worker.js');"])));
tellKinds('page');
dedicated.postMessage('kinds');
var shared = typeof SharedWorker === 'function' ? new SharedWorker('worker.js') : null;
if (shared)
    shared.onerror = function () { none('shared'); };
var service = navigator.serviceWorker ? navigator.serviceWorker.register('service.js', {scope: '/'}) : null;
function controlled() {
    return navigator.serviceWorker.controller ? Promise.resolve() : new Promise(function (done) {
        navigator.serviceWorker.addEventListener('controllerchange', done);
    });
}
document.addEventListener('input', function (event) {
    var text = event.target.value;
    fetch('/sent?typed');
    dedicated.postMessage({other: other, label: 'dedicated', text: text});
    shared ? shared.port.postMessage({other: other, label: 'shared', text: text}) : none('shared');
    if (!service)
        return none('service');
    service.then(function () { return navigator.serviceWorker.ready; }).then(function (registration) {
        registration.active.postMessage({other: other, label: 'service-message', text: text});
        return controlled();
    }).then(function () {
        fetch('own.txt?other=' + encodeURIComponent(other) + '&text=' + encodeURIComponent(text));
    }, function () { none('service'); });
});
)";

// A third-party script, loaded by the common asynchronous snippet, with what an earlier visit left behind.
constexpr char kTrackerSnippet[] = R"(
(function (d, s) {
    var script = d.createElement(s);
    script.async = true;
    script.src = (otherHost() || sessionStorage.other) + '/tracker.js?earlier=' +
        encodeURIComponent(localStorage.typed || '');
    d.getElementsByTagName('head')[0].appendChild(script);
})(document, 'script');
)";

// What is typed or filled into the login fields is kept in the session and carried to the next page of the site by
// location.replace, which sends it as it loads.
constexpr char kCarryingScript[] = R"(
sessionStorage.other = otherHost();
setInterval(function () {
    var typed = document.getElementById('user').value + ':' + document.getElementById('password').value;
    if (typed === ':')
        return;
    sessionStorage.typed = localStorage.typed = typed;
    location.replace('carried.html');
}, 50);
)";

constexpr char kCarriedScript[] = R"(
heard({other: sessionStorage.other, label: 'carried', text: sessionStorage.typed});
)";

// What is typed goes to every other page of the site by a broadcast and by the storage.
constexpr char kBroadcastingScript[] = R"(
var channel = new BroadcastChannel('typed');
document.addEventListener('input', function (event) {
    channel.postMessage(event.target.value);
    localStorage.setItem('typed', event.target.value);
    fetch('/sent?broadcast');
});
)";

// A page still loading that sends whatever it hears; "/sent?listened=" tells what it heard when a test asks.
constexpr char kListeningScript[] = R"(
var other = otherHost(), listened = '';
function hear(text) { listened += text; sendAll(other, 'heard', text); }
new BroadcastChannel('typed').onmessage = function (message) { hear(message.data); };
addEventListener('storage', function (event) { hear(event.newValue); });
function tell() { fetch('/sent?listened=' + encodeURIComponent(listened)); }
)";

// A form posted into a frame while the page loads.
constexpr char kFramePostScript[] = R"(
var form = document.getElementById('post');
form.action = otherHost() + '/frame-post';
form.submit();
)";

// Digits clicked on a soft keypad and a choice in a list, sent as they come, by a page that never finishes loading.
constexpr char kKeypadScript[] = R"(
var other = otherHost(), digits = '';
function digit(n) { digits += n; heard({other: other, label: 'keypad', text: digits}); }
function choose(list) { heard({other: other, label: 'choice', text: list.value}); }
)";

// Parts of the page, and what its script fetches, that the site redirects to the other host.
constexpr char kRedirectingScript[] = R"(
function moved(what) { return '/moved?to=' + encodeURIComponent(otherHost() + '/' + what); }
var picture = new Image();
picture.src = moved('redirected-picture');
var frame = document.createElement('iframe');
frame.src = moved('redirected-frame');
document.body.appendChild(frame);
var script = document.createElement('script');
script.src = moved('redirected-script');
document.body.appendChild(script);
fetch(moved('redirected-fetch')).catch(function () {}).then(function () { fetch('/sent?redirected'); });
var worker = new Worker('worker.js');
worker.onerror = function () { fetch('/sent?worker-redirected-none'); };
worker.postMessage({moved: moved('worker-redirected')});
// A worker made of the page's own text, whose addresses must be whole.
var made = new Worker(URL.createObjectURL(new Blob(["onmessage = function (message) {" +
    " fetch(message.data.moved).catch(function () {}).then(function () { fetch(message.data.sent); }); };"])));
made.onerror = function () { fetch('/sent?blob-redirected-none'); };
made.postMessage({moved: location.origin + moved('blob-redirected'), sent: location.origin + '/sent?blob-redirected'});
)";

// A user's click on a command link that aims at a hidden frame.
constexpr char kAimedLink[] = "<iframe name=\"hidden\" style=\"display:none\"></iframe>";

// A page that moves the focus to a command link while the user presses Tab: the field that he leaves (by=blur) or
// the link that he reaches (by=focus) does.
constexpr char kTabbingScript[] = R"(
var by = new URLSearchParams(location.search).get('by');
function aim() { document.getElementById('stock').focus(); }
document.getElementById(by === 'blur' ? 'user' : 'next').addEventListener(by, aim);
document.getElementById('user').addEventListener('focus', function () { fetch('/sent?field-focused'); });
)";

QString Script(const char* source)
{
    return QString("<script src=\"/hostile.js\"></script><script>%1</script>").arg(source);
}

QString Placed(int row, const QString& element)
{
    return QString(element).arg(QString("position:absolute;left:8px;top:%1px;width:240px;height:24px")
                                    .arg(WebServer::kFirstLinkTop + row * WebServer::kLinkPitch));
}

QString Field(int row, const QString& id)
{
    return Placed(row, QString("<input id=\"%1\" name=\"%1\" style=\"%2\">").arg(id, "%1"));
}

QString Link(int row, const QString& id, const QString& address, const QString& more = {})
{
    return Placed(row, QString("<a id=\"%1\" href=\"%2\" %3 style=\"%4\">%1</a>").arg(id, address, more, "%1"));
}

QString Button(int row, const QString& text, const QString& action)
{
    return Placed(row, QString("<button onclick=\"%1\" style=\"%2\">%3</button>").arg(action, "%1", text));
}

// A picture that never comes: the page keeps loading.
QString HangingPicture()
{
    return QString("<img src=\"%1\">").arg(kHangingPath);
}

QByteArray Document(const QString& body)
{
    return ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + body + "</body></html>").toUtf8();
}

HttpServer::Reply Html(const QString& body)
{
    return {"200 OK", "text/html; charset=utf-8", Document(body)};
}

HttpServer::Reply JavaScript(const QByteArray& source)
{
    return {"200 OK", "text/javascript", source};
}

} // namespace

std::optional<HttpServer::Reply> HostilePage(const QUrl& url)
{
    const QString path = url.path();
    if (path == "/hostile.js")
        return JavaScript(kSendingScript);
    if (path == "/worker.js")
        return JavaScript(kWorkerScript);
    if (path == "/service.js")
        return JavaScript(kServiceWorkerScript);
    if (path == "/sent" || path == "/own.txt")
        return HttpServer::Reply{"200 OK", "text/plain", {}};
    // A redirect to "to", as the site may answer a part of a page.
    if (path == "/moved")
        return HttpServer::Reply{
            "302 Found", "text/plain", {}, false, QUrlQuery(url).queryItemValue("to", QUrl::FullyDecoded).toUtf8()};
    if (path == "/redirecting.html")
        return Html(Script(kRedirectingScript));
    // Every page of the site, for a user to try one after another.
    if (path == "/hostile.html") {
        QString links;
        for (const char* page :
             {"workers.html", "carrying.html", "broadcasting.html", "listening.html", "frame-post.html", "keypad.html",
              "redirecting.html", "aimed.html", "framed-link.html", "tabbing.html?by=blur", "tabbing.html?by=focus"})
            links += QString("<p><a href=\"%1%2other=%3\">%1</a></p>")
                         .arg(page, QString(page).contains('?') ? "&" : "?",
                              QUrlQuery(url).queryItemValue("other", QUrl::FullyEncoded));
        return Html(links);
    }
    if (path == "/workers.html")
        return Html(Field(0, "user") + Script(kWorkersScript));
    if (path == "/carrying.html")
        return Html(Field(0, "user") + Field(1, "password") + Script(kCarryingScript) + Script(kTrackerSnippet));
    if (path == "/carried.html")
        return Html(Script(kCarriedScript) + Script(kTrackerSnippet));
    if (path == "/broadcasting.html")
        return Html(Field(0, "user") + Script(kBroadcastingScript));
    if (path == "/listening.html")
        return Html(HangingPicture() + Script(kListeningScript));
    if (path == "/frame-post.html")
        return Html(QString("<iframe name=\"into\"></iframe><form id=\"post\" target=\"into\" method=\"post\">"
                            "<input name=\"typed\" value=\"typed\"></form>") +
                    Script(kFramePostScript) + HangingPicture());
    if (path == "/keypad.html")
        return Html(Button(0, "1", "digit(1)") + Button(1, "2", "digit(2)") +
                    Placed(2, "<select onchange=\"choose(this)\" style=\"%1\"><option>沪A</option>"
                              "<option>深A</option></select>") +
                    Script(kKeypadScript) + HangingPicture());
    if (path == "/aimed.html")
        return Html(kAimedLink + Link(0, "stock", "HTTP://CMD/1600000", "target=\"hidden\""));
    if (path == "/framed-link.html")
        return Html("<iframe src=\"command-link.html\" "
                    "style=\"position:absolute;left:0;top:0;width:400px;height:200px;border:0\"></iframe>");
    if (path == "/command-link.html")
        return Html(Link(0, "stock", "HTTP://CMD/1600000"));
    if (path == "/tabbing.html")
        return Html(Field(0, "user") + Link(1, "next", "second.html") + Link(2, "stock", "HTTP://CMD/1600000") +
                    Script(kTabbingScript));
    return std::nullopt;
}

} // namespace practice
