// The resvg peer of the speed-corpus benchmark (resvg through its Node.js binding,
// @resvg/resvg-js, which `scripts/install-deps.sh --bench` installs into build-peers/):
// renders an SVG file at the document's own size with system fonts onto a transparent
// background and writes it as PNG.
//
//   NODE_PATH=build-peers/node_modules node resvg_render.cjs IN.svg OUT.png
'use strict';
const fs = require('fs');
const { Resvg } = require('@resvg/resvg-js');

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  process.stderr.write('usage: resvg_render.cjs IN.svg OUT.png\n');
  process.exit(2);
}
const resvg = new Resvg(fs.readFileSync(input), { fitTo: { mode: 'original' } });
fs.writeFileSync(output, resvg.render().asPng());
