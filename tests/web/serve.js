// A small static server of the built site on this computer only (127.0.0.1, a
// free port), for the browser test and look.js.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".ttf": "font/ttf",
                ".json": "application/json", ".ogg": "audio/ogg" };

// Resolves to {server, base} once listening; base is "http://127.0.0.1:PORT".
function serveSite(site) {
  const root = path.resolve(site);
  const server = http.createServer((req, res) => {
    const wanted = path.resolve(root, "." + decodeURIComponent(req.url.split("?")[0]));
    const file = wanted.endsWith(path.sep) || wanted === root ? path.join(wanted, "index.html") : wanted;
    if (!file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ server, base: `http://127.0.0.1:${server.address().port}` })));
}

module.exports = { serveSite };
