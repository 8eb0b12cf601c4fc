// A static file server for the page, on 127.0.0.1 only: `node web/serve.js FOLDER [PORT]`
// (scripts/web serve). Port 0 takes a free one. It prints the address once it listens,
// so a script can wait for that line. Any static host serves the page as well: it needs
// no special headers.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.json': 'application/json',
  '.wasm': 'application/wasm', '.jpg': 'image/jpeg', '.ogg': 'audio/ogg',
};

// Serves FOLDER; calls `listening(url)` once bound.
function serve(folder, port, listening) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.stat(file, (error, info) => {
      if (error || !info.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': info.size,
        'Cache-Control': 'no-cache',
      });
      fs.createReadStream(file).pipe(response);
    });
  });
  server.listen(port, '127.0.0.1', () => listening('http://127.0.0.1:' + server.address().port + '/'));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const folder = process.argv[2] || '.';
  const port = Number(process.argv[3] || 8080);
  serve(folder, port, (url) => console.log('Serving ' + folder + ' at ' + url + ' (Ctrl-C ends it)'));
}
