<?php
// The protected mobile page includes '../detectmobilebrowser.php' from mobil/gesichert/, which
// lands here; the detector itself lives once at the top of the site.
require_once __DIR__ . '/../detectmobilebrowser.php';
