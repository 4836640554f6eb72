<?php
// The protected mobile page includes its hooks from its own folder.
include __DIR__ . '/../../msiteheader.php';
