// Copies the pinned npm scripts into js/ and css/ under the file names that the generated pages
// load. The pages keep the historic version numbers in their file names, so a dealer's site that
// was published by an older release keeps working when the files behind those names are updated.
"use strict";
const fs = require("fs");
const path = require("path");

const root = path.resolve(__dirname, "..");
const nm = path.join(root, "node_modules");

// [source below node_modules, target below share/webspace]
const files = [
  ["jquery/dist/jquery.js", "js/jquery-1.10.2.js"],
  ["jquery/dist/jquery.min.js", "js/jquery-1.10.2.min.js"],
  ["jquery-colorbox/jquery.colorbox.js", "js/jquery.colorbox.js"],
  ["jquery-colorbox/jquery.colorbox-min.js", "js/jquery.colorbox.min.js"],
  ["jquery-colorbox/i18n/jquery.colorbox-de.js", "js/jquery.colorbox-de.js"],
  ["jquery-colorbox/example3/colorbox.css", "css/colorbox.css"],
  ["jquery-mobile/dist/jquery.mobile.js", "js/jquery.mobile-1.3.2.js"],
  ["jquery-mobile/dist/jquery.mobile.min.js", "js/jquery.mobile-1.3.2.min.js"],
  ["jquery-mobile/dist/jquery.mobile.css", "css/jquery.mobile-1.3.2.css"],
  ["jquery-mobile/dist/jquery.mobile.min.css", "css/jquery.mobile-1.3.2.min.css"],
  ["jquery-validation/dist/jquery.validate.js", "js/jquery.validate.js"],
  ["jquery-validation/dist/jquery.validate.min.js", "js/jquery.validate.min.js"],
  ["jquery-validation/dist/localization/messages_de.js", "js/messages_de.js"],
  ["jquery-validation/dist/localization/messages_de.min.js", "js/messages_de.min.js"],
];
// Whole folders of pictures that the style sheets above refer to relative to css/.
const dirs = [
  ["jquery-mobile/dist/images", "css/images"],
  ["jquery-colorbox/example3/images", "css/images"],
];

function copyDir(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const entry of fs.readdirSync(from, { withFileTypes: true })) {
    const s = path.join(from, entry.name);
    const d = path.join(to, entry.name);
    if (entry.isDirectory()) copyDir(s, d);
    else fs.copyFileSync(s, d);
  }
}

for (const [from, to] of files) {
  const s = path.join(nm, from);
  const d = path.join(root, to);
  fs.mkdirSync(path.dirname(d), { recursive: true });
  fs.copyFileSync(s, d);
}
for (const [from, to] of dirs) copyDir(path.join(nm, from), path.join(root, to));
console.log("webspace: copied " + files.length + " files and " + dirs.length + " picture folders");
