<?php
// Hook included by every published desktop page (in its head). Empty as delivered; a dealer or
// hoster may put tracking or consent code here. It must not send headers or stop the page.
