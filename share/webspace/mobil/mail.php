<?php
// The mobile start page is index.php, or index.htm on a site whose pages are ".htm".
$start = is_file(__DIR__ . '/index.php') ? 'index.php' : 'index.htm';
?>
<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="robots" content="noindex, nofollow">
<title>Vielen Dank für Ihre Mail!</title>
<link rel="stylesheet" href="../css/jquery.mobile-1.3.2.min.css">
<script src="../js/jquery-1.10.2.min.js"></script>
<script src="../js/jquery.mobile-1.3.2.min.js"></script>
<link rel="stylesheet" href="../css/mobil3.css">
</head>
<body>
<div data-role="page" id="page">
<div data-role="header" data-position="fixed">
<h1>Kontakt</h1>
<a href="<?= $start ?>" data-role="button" data-icon="home" data-inline="true" class="ui-btn-right" rel="external">Start</a>
</div>
<div data-role="content">
<h2 class="danke">Vielen Dank für Ihre Mail!</h2>
<p>Wir melden uns so bald wie möglich bei Ihnen.</p>
<a href="<?= $start ?>" data-role="button" data-icon="home" rel="external">Zur Startseite</a>
</div>
</div>
</body>
</html>
