<?php
// The protected page includes its hooks from its own folder; they are the site's hooks.
include __DIR__ . '/../sitefooter.php';
