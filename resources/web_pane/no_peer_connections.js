// A peer connection goes to the relay and STUN servers that the page names, and carries what its script puts into it,
// without a request that the pane's guard could refuse. So every document of the page's loses the constructor before
// its own scripts run.
delete window.RTCPeerConnection;
delete window.webkitRTCPeerConnection;
