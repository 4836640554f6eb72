<?php
// Mobile contact forms post here; the script is the site's one mail script. Its redirect to
// "mail.php" then lands on the mobile thank-you page of this folder.
require __DIR__ . '/../qv2mail.php';
