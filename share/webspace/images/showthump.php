<?php
// Scaled pictures for the published pages: showthump.php?b=WIDTH&ex=KIND&p=FILE.
// p names a picture directly in this folder; anything else (a path, a hidden file, another type)
// answers 404, so the script can never read a file outside images/. ex is the kind of copy
// ("t" page thumbnail, "l" mobile list picture); b the width in pixels. Scaled copies are kept in
// images/cache/ and rebuilt when the picture is newer.
//
// The pages ask for a few widths of each picture (the list picture, the small thumbnail, the
// width of the page's centre or column). A visitor may ask for any other: he gets the scaled
// picture, but the cache keeps copies only of the widths the pages use and stays bounded, so
// nobody can fill the web space by walking through the widths.

const MAX_WIDTH = 2000;
const LIST_WIDTH = 80;
const THUMB_WIDTH = 120;
// Besides the fixed widths, at most this many other widths of one picture are cached: the
// centre and column widths of the layouts are the dealer's choice, not known here.
const MAX_OTHER_WIDTHS = 3;
// The whole cache, in files and bytes.
const MAX_CACHE_FILES = 5000;
const MAX_CACHE_BYTES = 256 * 1024 * 1024;

function not_found(): void
{
    http_response_code(404);
    header('Content-Type: text/plain; charset=utf-8');
    echo "Bild nicht gefunden\n";
    exit;
}

$name = isset($_GET['p']) && is_string($_GET['p']) ? $_GET['p'] : '';
if (!preg_match('/^[A-Za-z0-9][A-Za-z0-9_.-]{0,150}\.(jpe?g|png|gif)$/i', $name)) {
    not_found();
}
$source = __DIR__ . '/' . $name;
if (!is_file($source)) {
    not_found();
}

$kind = isset($_GET['ex']) && $_GET['ex'] === 'l' ? 'l' : 't';
$width = isset($_GET['b']) && is_string($_GET['b']) && ctype_digit($_GET['b']) ? (int)$_GET['b'] : 0;
if ($width < 1) {
    $width = $kind === 'l' ? LIST_WIDTH : 0;
}
$width = min($width, MAX_WIDTH);

$info = @getimagesize($source);
$types = [IMAGETYPE_JPEG => 'image/jpeg', IMAGETYPE_PNG => 'image/png', IMAGETYPE_GIF => 'image/gif'];
if ($info === false || !isset($types[$info[2]])) {
    not_found();
}
[$srcW, $srcH, $type] = $info;
$mime = $types[$type];

function send_file(string $file, string $mime): void
{
    header('Content-Type: ' . $mime);
    header('Content-Length: ' . filesize($file));
    header('Cache-Control: public, max-age=86400');
    header('Last-Modified: ' . gmdate('D, d M Y H:i:s', filemtime($file)) . ' GMT');
    readfile($file);
    exit;
}

// Never enlarge: a picture that already fits goes out as it is.
if ($width === 0 || $srcW <= $width) {
    send_file($source, $mime);
}
$height = max(1, (int)round($srcH * $width / $srcW));

$cacheDir = __DIR__ . '/cache';
$cached = $cacheDir . '/' . $kind . $width . '-' . $name;
if (is_file($cached) && filemtime($cached) >= filemtime($source)) {
    send_file($cached, $mime);
}

// Whether a new copy of this width may go into the cache.
function may_cache(string $cacheDir, string $name, string $kind, int $width): bool
{
    if (!is_dir($cacheDir)) {
        return true;
    }
    $files = 0;
    $bytes = 0;
    $others = [];
    foreach (new DirectoryIterator($cacheDir) as $entry) {
        if (!$entry->isFile()) {
            continue;
        }
        $files++;
        $bytes += $entry->getSize();
        if (preg_match('/^([tl])(\d+)-(.+)$/', $entry->getFilename(), $m) && $m[3] === $name
            && !($m[1] === 'l' && (int)$m[2] === LIST_WIDTH)
            && !($m[1] === 't' && (int)$m[2] === THUMB_WIDTH)) {
            $others[$m[1] . $m[2]] = true;
        }
    }
    if ($files >= MAX_CACHE_FILES || $bytes >= MAX_CACHE_BYTES) {
        return false;
    }
    $fixed = ($kind === 'l' && $width === LIST_WIDTH) || ($kind === 't' && $width === THUMB_WIDTH);
    return $fixed || count($others) < MAX_OTHER_WIDTHS;
}

if (!function_exists('imagecreatetruecolor')) {
    // Without GD the browser scales the original; better than a broken picture.
    send_file($source, $mime);
}
$src = match ($type) {
    IMAGETYPE_JPEG => @imagecreatefromjpeg($source),
    IMAGETYPE_PNG => @imagecreatefrompng($source),
    IMAGETYPE_GIF => @imagecreatefromgif($source),
};
if ($src === false) {
    not_found();
}
$dst = imagecreatetruecolor($width, $height);
if ($type !== IMAGETYPE_JPEG) {
    // Keep transparent corners of logos and labels transparent.
    imagealphablending($dst, false);
    imagesavealpha($dst, true);
    imagefill($dst, 0, 0, imagecolorallocatealpha($dst, 0, 0, 0, 127));
}
imagecopyresampled($dst, $src, 0, 0, 0, 0, $width, $height, $srcW, $srcH);

if (!is_dir($cacheDir)) {
    @mkdir($cacheDir, 0755);
}
// Write to a temporary name and rename, so a parallel request never reads half a picture.
$target = is_dir($cacheDir) && is_writable($cacheDir) && may_cache($cacheDir, $name, $kind, $width)
    ? $cached . '.' . getmypid() . '.tmp' : null;
ob_start();
$ok = match ($type) {
    IMAGETYPE_JPEG => imagejpeg($dst, null, 82),
    IMAGETYPE_PNG => imagepng($dst, null, 6),
    IMAGETYPE_GIF => imagegif($dst),
};
$bytes = (string)ob_get_clean();
if ($ok && $target !== null && @file_put_contents($target, $bytes) === strlen($bytes)) {
    @rename($target, $cached);
} elseif ($target !== null) {
    @unlink($target);
}
header('Content-Type: ' . $mime);
header('Content-Length: ' . strlen($bytes));
header('Cache-Control: public, max-age=86400');
echo $bytes;
