<?php
// The mobile pages include their hooks from their own folder; one copy serves them all.
include __DIR__ . '/../msiteheader.php';
